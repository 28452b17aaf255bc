/*
 * Gathers the machine's figures from Linux's /proc and /sys text files, from uname and from the
 * standard library. Read fills the fields one after another, and each helper call opens its file
 * anew, so the memory figures are not one snapshot. A missing file or key does not stop the rest:
 * its field ends up 0, empty or "unknown".
 */
#include "engine/DeviceInfo.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace Engine {

namespace {

// "VmRSS:   1234 kB" -> 1234 * 1024, from a /proc file of such lines.
std::uint64_t KilobyteLine(const char* file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Matches only at the start of the line; the key brings its colon, so a longer name cannot
        // match.
        if (line.rfind(key, 0) != 0) continue;
        std::istringstream fields(line.substr(key.size()));
        std::uint64_t kb = 0;
        fields >> kb;
        return kb * 1024;
    }
    return 0;
}

std::string CpuInfoValue(const std::string& key) {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0) continue;
        // The key comes without a colon because padding may stand before it. The first matching
        // line wins, so with several processors the first one listed answers.
        const auto colon = line.find(':');
        if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
    return {};
}

std::string FirstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

DeviceInfo DeviceInfo::Read() {
    DeviceInfo d;
    d.processResidentBytes = KilobyteLine("/proc/self/status", "VmRSS:");
    d.processVirtualBytes = KilobyteLine("/proc/self/status", "VmSize:");
    d.systemTotalBytes = KilobyteLine("/proc/meminfo", "MemTotal:");
    d.systemAvailableBytes = KilobyteLine("/proc/meminfo", "MemAvailable:");
    d.cpuCores = int(std::thread::hardware_concurrency());
    try {
        // A missing key gives an empty string, on which stod throws.
        d.cpuMhz = std::stod(CpuInfoValue("cpu MHz"));
    } catch (...) {
        d.cpuMhz = 0;  // not every kernel reports it
    }
    d.cpuName = CpuInfoValue("model name");
    utsname u{};
    if (uname(&u) == 0) d.osName = std::string(u.sysname) + " " + u.release;
    d.deviceModel = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (d.deviceModel.empty()) d.deviceModel = "unknown";
    return d;
}

}  // namespace Engine
