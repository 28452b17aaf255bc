/*
 * Reads a whole file into memory under a size bound, and separately escapes text for display.
 * ReadTextFile judges the open descriptor first, then reads to end of file instead of relying on
 * the size fstat gave. Its early returns set fault and leave text unset, so a caller can tell
 * success by text holding a value. Printable makes one pass, copying or escaping one UTF-8
 * sequence at a time.
 */
#include "engine/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// Closes the descriptor on every way out of ReadTextFile; a failed open leaves -1, which is not
// closed.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// The division drops the remainder: 2621440 bytes (2.5 MB) reads "2 MB".
std::string SizeText(std::size_t bytes) {
    if (bytes >= 1024 * 1024) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes) {
    TextFileResult result;
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat on the
    // open descriptor then judges what was really opened.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        result.fault = errno == ENOENT ? "no such file"
                                       : std::string("cannot open the file (") + std::strerror(errno) + ")";
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.fault = std::string("cannot read the file (") + std::strerror(errno) + ")";
        return result;
    }
    if (S_ISDIR(info.st_mode)) {
        result.fault = "is a folder, not a file";
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.fault = "is not a regular file (a device, FIFO or socket)";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        result.fault = "is " + SizeText(static_cast<std::size_t>(info.st_size)) + "; files larger than " +
                       SizeText(maxBytes) + " are refused";
        return result;
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t have = 0;
    // The file may still grow while we read; never read past the bound.
    while (true) {
        if (have == text.size()) {
            if (text.size() > maxBytes) {
                result.fault = "grew past " + SizeText(maxBytes) + " while being read; refused";
                return result;
            }
            // One byte of room past the limit lets a file of exactly maxBytes reach its end, while
            // a buffer filled beyond that proves the file too large. A 10000-byte file fills its
            // buffer, which doubles to 20000 so that the next read can return 0.
            text.resize(std::min(maxBytes + 1, std::max<std::size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(file.fd, text.data() + have, text.size() - have);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            result.fault = std::string("cannot read the file (") + std::strerror(errno) + ")";
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxBytes) {
        result.fault = "grew past " + SizeText(maxBytes) + " while being read; refused";
        return result;
    }
    // Cuts the unfilled tail, which also covers a file that shrank after fstat.
    text.resize(have);
    result.text = std::move(text);
    return result;
}

std::string Printable(std::string_view text, bool keepNewlines) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char byte) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", byte);
        out += buf;
    };
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            // keepNewlines spares '\n' alone; a tab still becomes \x09.
            if ((c >= 0x20 && c != 0x7F) || (keepNewlines && c == '\n'))
                out += static_cast<char>(c);
            else
                hex(c);
            ++i;
            continue;
        }
        // One UTF-8 sequence: its length, the smallest code point it may carry, its value.
        std::size_t len = 0;
        // min catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte sequence
        // must reach.
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07, min = 0x10000;
        // The length test comes first so that a sequence cut off by the end of the text is not
        // read past it.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        ok = ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        // Only the lead byte is escaped and decoding resumes at the next one, so valid text after
        // a broken sequence survives: E2 41 gives \xE2 and then A.
        if (!ok) {
            hex(c);
            ++i;
            continue;
        }
        // Valid code points that can still disturb the display: C1 controls, direction controls,
        // and the line and paragraph separators, which are escaped even with keepNewlines.
        const bool invisible = (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
                               (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
        if (invisible) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(cp));
            out += buf;
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

}  // namespace Engine
