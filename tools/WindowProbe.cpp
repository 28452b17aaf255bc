// window-probe: starts a program on the X display in $DISPLAY (Xvfb in
// tools/measure-window.sh) and measures it from outside, as a player would see it:
// when its window is mapped, when the window first shows a picture (its pixels are
// not all one colour), its resident memory some seconds in (--memory), the share of a
// core it uses in the seconds just after its first picture (--awake, while it is new
// and animating) and while left alone from --settle seconds after its start on (--idle),
// and the shares its audio thread (SDL's, when it has one) and Mesa's software
// rasterizer threads (llvmpipe's, when GL draws in software) take of that.
// Prints one JSON line; --picture also writes what counted as the first picture, and
// --rest-picture what the window shows at the end of the time at rest. --grabs N writes
// what the window shows every --grab-every milliseconds (default 25) from when it is
// mapped, N pictures (PREFIX-000.ppm, ...; --grab-prefix, default "grab"; written at the
// end), and prints when each was taken, marking those all of one colour ("blank"): a
// window that flashes black or blank while its renderer changes shows it there.
//
//   window-probe [--settle S] [--idle S] [--memory S] [--awake S] [--timeout S]
//                [--picture FILE.ppm] [--rest-picture FILE.ppm]
//                [--grabs N] [--grab-every MS] [--grab-prefix PREFIX] -- PROGRAM ARGS...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

std::set<Window> TopLevels(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    std::set<Window> out;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) out.insert(children[i]);
        if (children) XFree(children);
    }
    return out;
}

bool Viewable(Display* display, Window w, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a) || a.map_state != IsViewable) return false;
    width = a.width;
    height = a.height;
    return a.width >= 64 && a.height >= 64;
}

// The window's pixels as a binary PPM, to look at what counted as the first picture.
void WritePpm(XImage* image, int width, int height, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const char rgb[] = {char((p >> 16) & 0xff), char((p >> 8) & 0xff), char(p & 0xff)};
            out.write(rgb, 3);
        }
}

// A picture, not a blank or uniformly cleared window: some pixels differ. Sixteen rows
// across it are read, not the whole window: reading a large window every few
// milliseconds would keep the X server busy, and the program's own drawing would wait.
bool ShowsPicture(Display* display, Window w, int width, int height, const std::string& dump) {
    constexpr int kRows = 16;
    bool differs = false, read = false;
    unsigned long first = 0;
    for (int row = 0; row < kRows && !differs; ++row) {
        const int y = (2 * row + 1) * height / (2 * kRows);
        XImage* image = XGetImage(display, w, 0, y, unsigned(width), 1, AllPlanes, ZPixmap);
        if (!image) continue;
        if (!read) first = XGetPixel(image, 0, 0), read = true;
        for (int x = 0; x < width && !differs; x += 3) differs = XGetPixel(image, x, 0) != first;
        XDestroyImage(image);
    }
    if (differs && !dump.empty())
        if (XImage* image =
                XGetImage(display, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            WritePpm(image, width, height, dump);
            XDestroyImage(image);
        }
    return differs;
}

// Resident memory of the process, in megabytes.
double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

// User plus system CPU seconds the process (or one of its threads, `task/TID`) has used.
double CpuSeconds(const std::string& task, pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + task + (task.empty() ? "" : "/") + "stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoul(field);
        if (i == 15) stime = std::stoul(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}
double CpuSeconds(pid_t pid) { return CpuSeconds("", pid); }

// CPU seconds of the process's threads whose name starts with `prefix` (SDL's audio
// thread is "SDLAudioP<n>"); -1 when it has none.
double ThreadCpuSeconds(pid_t pid, const std::string& prefix) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = -1;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
            std::string name;
            std::getline(comm, name);
            if (name.rfind(prefix, 0) != 0) continue;
            const double cpu = CpuSeconds(std::string("task/") + entry->d_name, pid);
            if (cpu >= 0) total = std::max(total, 0.0) + cpu;
        }
        closedir(dir);
    }
    return total;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

int Usage() {
    std::fprintf(stderr, "usage: window-probe [--settle S] [--idle S] [--memory S] [--awake S] [--timeout S] "
                         "[--picture FILE.ppm] [--rest-picture FILE.ppm] [--grabs N] [--grab-every MS] "
                         "[--grab-prefix PREFIX] -- PROGRAM ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double settle = 3, idle = 5, memory = 3, awake = 0, timeout = 20, grabEvery = 25;
    int grabs = 0;
    std::string picture, restPicture, grabPrefix = "grab";
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc) return Usage();
        const std::string option = argv[i];
        const double value = std::atof(argv[++i]);
        if (option == "--picture")
            picture = argv[i];
        else if (option == "--rest-picture")
            restPicture = argv[i];
        else if (option == "--grab-prefix")
            grabPrefix = argv[i];
        else if (option == "--grabs")
            grabs = int(value);
        else if (option == "--grab-every")
            grabEvery = value;
        else if (option == "--settle")
            settle = value;
        else if (option == "--idle")
            idle = value;
        else if (option == "--memory")
            memory = value;
        else if (option == "--awake")
            awake = value;
        else if (option == "--timeout")
            timeout = value;
        else
            return Usage();
    }
    if (i + 1 >= argc) return Usage();
    char** command = argv + i + 1;

    // A window may close between being listed and being looked at (SDL opens and closes
    // a small one while it sets up GL): Xlib's default handler would end the probe.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window-probe: cannot open the display (set DISPLAY)\n");
        return 1;
    }
    const std::set<Window> before = TopLevels(display);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        // The program's own output is not ours: stdout carries the report.
        const int err = dup(STDERR_FILENO);
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), STDOUT_FILENO);
            dup2(fileno(null), STDERR_FILENO);
        }
        execvp(command[0], command);
        dprintf(err, "window-probe: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }

    double mapped = -1, drawn = -1;
    Window window = 0;
    std::vector<XImage*> grabbed;  // written once the grabs are over, not to slow them
    std::vector<double> grabTimes;
    const auto grab = [&](int width, int height) {
        if (XImage* image =
                XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            grabbed.push_back(image);
            grabTimes.push_back(Seconds(start) * 1000.0);
        }
    };
    while ((drawn < 0 || int(grabbed.size()) < grabs) && Seconds(start) < timeout) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) break;  // gone before it drew
        int width = 0, height = 0;
        if (!window) {
            for (Window w : TopLevels(display))
                if (!before.count(w) && Viewable(display, w, width, height)) {
                    window = w;
                    mapped = Seconds(start) * 1000.0;
                    break;
                }
        }
        const bool viewable = window && Viewable(display, window, width, height);
        if (viewable && drawn < 0 && ShowsPicture(display, window, width, height, picture))
            drawn = Seconds(start) * 1000.0;
        if (viewable && int(grabbed.size()) < grabs &&
            (grabTimes.empty() || Seconds(start) * 1000.0 >= grabTimes.back() + grabEvery))
            grab(width, height);
        if (drawn < 0 || int(grabbed.size()) < grabs)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (grabs > 0) {
        std::fprintf(stderr, "window-probe: grabs at");
        for (std::size_t n = 0; n < grabbed.size(); ++n) {
            XImage* image = grabbed[n];
            const unsigned long first = XGetPixel(image, 0, 0);
            bool blank = true;
            for (int y = 0; y < image->height && blank; y += 7)
                for (int x = 0; x < image->width && blank; x += 7) blank = XGetPixel(image, x, y) == first;
            std::fprintf(stderr, " %.0f%s", grabTimes[n], blank ? " (blank)" : "");
            char name[32];
            std::snprintf(name, sizeof name, "-%03d.ppm", int(n));
            WritePpm(image, image->width, image->height, grabPrefix + name);
            XDestroyImage(image);
        }
        std::fprintf(stderr, " ms\n");
    }

    const auto until = [&](double seconds) {
        while (Seconds(start) < seconds) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // The awake window opens a moment after the first picture, when start-up work is over.
    double awakeCpu = -1, rss = -1;
    const double awakeFrom = std::max(drawn, 0.0) / 1000.0 + 0.5;
    if (awake > 0) {
        until(awakeFrom);
        const double before = CpuSeconds(child);
        const auto from = Clock::now();
        if (memory < awakeFrom + awake) {
            until(memory);
            rss = ResidentMb(child);
        }
        until(awakeFrom + awake);
        awakeCpu = (CpuSeconds(child) - before) / Seconds(from) * 100.0;
    }
    if (rss < 0) {
        until(memory);
        rss = ResidentMb(child);
    }
    until(settle);
    const double cpuBefore = CpuSeconds(child), audioBefore = ThreadCpuSeconds(child, "SDLAudio");
    const double glBefore = ThreadCpuSeconds(child, "llvmpipe");
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idle));
    const double cpu = (CpuSeconds(child) - cpuBefore) / Seconds(idleStart) * 100.0;
    const double audioAfter = ThreadCpuSeconds(child, "SDLAudio");
    const double glAfter = ThreadCpuSeconds(child, "llvmpipe");
    const double audio =
        audioBefore < 0 || audioAfter < 0 ? -1 : (audioAfter - audioBefore) / Seconds(idleStart) * 100.0;
    const double gl = glBefore < 0 || glAfter < 0 ? -1 : (glAfter - glBefore) / Seconds(idleStart) * 100.0;

    int width = 0, height = 0;
    if (!restPicture.empty() && window && Viewable(display, window, width, height))
        if (XImage* image =
                XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap)) {
            WritePpm(image, width, height, restPicture);
            XDestroyImage(image);
        }

    kill(child, SIGTERM);
    for (int n = 0; n < 100 && waitpid(child, nullptr, WNOHANG) == 0; ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);

    std::string name = command[0];
    for (char** a = command + 1; *a; ++a) name += std::string(" ") + *a;
    std::printf("{\"command\": %s, \"window_ms\": %.0f, \"first_frame_ms\": %.0f, \"rss_mb\": %.1f, "
                "\"awake_cpu_percent\": %.2f, \"idle_cpu_percent\": %.2f, \"idle_audio_cpu_percent\": %.2f, "
                "\"idle_gl_cpu_percent\": %.2f}\n",
                Quoted(name).c_str(), mapped, drawn, rss, awakeCpu, cpu, audio, gl);
    return drawn < 0 ? 1 : 0;
}
