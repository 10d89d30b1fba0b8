#pragma once
// Shared by the fuzz targets that take a whole theme directory (the scene build, lint): the
// input layout is entries, each a line "@@ relative/path" followed by the file's bytes up to the
// next line that starts with "@@ " (or the end). Paths are kept to plain relative names — a
// harness must not write outside its temporary root; the theme itself may still name "..",
// absolute paths and the like inside its files. A file "locktype" holding one digit asks for
// the lock-screen scene of that lock type. Each input gets a fresh root under $TMPDIR (or /tmp).
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzzsupport {

constexpr std::size_t kMaxFiles = 64;
constexpr std::size_t kMaxPathLength = 120;

// A new empty directory for one input, or an empty path when none can be made.
inline std::filesystem::path makeThemeRoot() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/themecore-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

inline bool isPlainRelativePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/' || path.back() == '/')
        return false;
    for (char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '/';
        if (!plain) return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Writes the entries under root; returns the lock type asked for, or -1 for the wallpaper.
inline int unpackTheme(std::string_view input, const std::filesystem::path& root) {
    int lockType = -1;
    std::size_t files = 0;
    // Bytes before the first entry are ignored.
    std::size_t pos = input.rfind("@@ ", 0) == 0 ? 0 : input.find("\n@@ ");
    if (pos != 0 && pos != std::string_view::npos) ++pos;
    while (pos != std::string_view::npos && pos < input.size() && files < kMaxFiles) {
        const std::size_t nameEnd = input.find('\n', pos);
        if (nameEnd == std::string_view::npos) break;
        const std::string_view name = input.substr(pos + 3, nameEnd - pos - 3);
        const std::size_t next = input.find("\n@@ ", nameEnd);
        const std::size_t bodyEnd = next == std::string_view::npos ? input.size() : next;
        const std::string_view body =
            bodyEnd > nameEnd ? input.substr(nameEnd + 1, bodyEnd - nameEnd - 1) : std::string_view();
        pos = next == std::string_view::npos ? next : next + 1;
        if (!isPlainRelativePath(name)) continue;
        if (name == "locktype") {
            if (!body.empty() && body[0] >= '0' && body[0] <= '3') lockType = body[0] - '0';
            continue;
        }
        const std::filesystem::path file = root / std::string(name);
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        ++files;
    }
    return lockType;
}

}  // namespace fuzzsupport
