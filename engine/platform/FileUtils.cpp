#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <utility>

namespace eng {

namespace {

constexpr const char* kTag = "FileUtils";

// The real path of an existing path as the kernel resolves it when opening: one open and one
// read of the descriptor's link, where realpath reads the link of every component in turn
// (each from the top), which made confinement checks a large part of building a theme.
bool resolvedByKernel(const char* path, char (&resolved)[PATH_MAX]) {
#ifdef __linux__
    const int fd = open(path, O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, resolved, sizeof resolved - 1);
    close(fd);
    // Without /proc, or for a file deleted meanwhile, realpath answers instead.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof resolved - 1 || resolved[0] != '/')
        return false;
    resolved[length] = '\0';
    static constexpr char kDeleted[] = " (deleted)";
    if (static_cast<std::size_t>(length) >= sizeof kDeleted - 1 &&
        std::memcmp(resolved + length - (sizeof kDeleted - 1), kDeleted, sizeof kDeleted - 1) == 0)
        return false;
    return true;
#else
    (void)path;
    (void)resolved;
    return false;
#endif
}

// The real path of the longest existing prefix of path, with the rest appended lexically. One
// pass over the components from the end, on one copy of the path cut shorter in place: a theme
// may name a path of millions of components. A prefix too long for the system to open is no
// existing file, so it is passed over without asking the system.
std::string canonicalPrefix(const std::string& path) {
    std::string prefix = path;
    std::size_t restStart = path.size();
    while (!prefix.empty()) {
        char resolved[PATH_MAX];
        if (prefix.size() < PATH_MAX &&
            (resolvedByKernel(prefix.c_str(), resolved) || realpath(prefix.c_str(), resolved)))
            return FileUtils::normalizePath(
                FileUtils::joinPath(resolved, std::string_view(path).substr(restStart)));
        const std::size_t slash = prefix.find_last_of('/');
        if (slash == std::string::npos || prefix == "/") break;
        restStart = slash + 1;
        // The parent of "/x" is "/".
        prefix.resize(slash == 0 ? 1 : slash);
    }
    return path;
}

// The roots resolved inside the calling thread's root scopes, bounded: a build names a few.
struct ResolvedRoots {
    static constexpr std::size_t kMaxRoots = 64;
    int scopes = 0;
    std::vector<std::pair<std::string, std::string>> roots;
};

// One memo per thread, so neither the lookups nor the scopes need a lock.
thread_local ResolvedRoots t_resolvedRoots;

// Outside a scope each call resolves the root afresh. Inside one, the first answer is kept, so a
// link in the root that changes during the scope goes unnoticed. Once the memo is full, further
// roots are still resolved but not remembered.
std::string realRootOf(const std::string& normalizedRoot) {
    ResolvedRoots& memo = t_resolvedRoots;
    if (memo.scopes == 0) return canonicalPrefix(normalizedRoot);
    for (const auto& [root, real] : memo.roots)
        if (root == normalizedRoot) return real;
    std::string real = canonicalPrefix(normalizedRoot);
    if (memo.roots.size() < ResolvedRoots::kMaxRoots) memo.roots.emplace_back(normalizedRoot, real);
    return real;
}

bool hasPrefixDirectory(const std::string& path, const std::string& root) {
    if (root == "/") return true;
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    // Never destroyed, so it can still be used while static objects are being torn down.
    static FileUtils* instance = new FileUtils();
    return *instance;
}

FileUtils::FileUtils() {
    // Kept as given, unlike in setAssetRoot; resolveInside normalises the root on each use.
    if (const char* root = std::getenv("THEMECORE_ASSET_ROOT")) assetRoot_ = root;
}

void FileUtils::setAssetRoot(std::string root) {
    assetRoot_ = normalizePath(root);
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& path : paths) searchPaths_.push_back(normalizePath(path));
}

void FileUtils::addSearchPath(std::string path, bool front) {
    std::string normalized = normalizePath(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), normalized);
    else
        searchPaths_.push_back(normalized);
}

// The first existing regular file wins, so the order of the search paths decides between files of
// the same name. An absolute name skips the search and is just checked for existence. An empty
// result means nothing was found.
std::string FileUtils::fullPathForFilename(std::string_view filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) {
        std::string path = normalizePath(filename);
        return isFileExist(path) ? path : std::string();
    }
    std::string candidate;
    for (const std::string& directory : searchPaths_)
        if (resolveInside(directory, filename, candidate) && isFileExist(candidate)) return candidate;
    if (!assetRoot_.empty() && resolveInside(assetRoot_, filename, candidate) && isFileExist(candidate))
        return candidate;
    return {};
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// On failure contents is left empty, never partly filled. An empty file is a success with empty
// contents, which is why the read is skipped for size 0.
bool FileUtils::readFile(const std::string& path, std::string& contents, std::size_t maxBytes) const {
    contents.clear();
    if (!isFileExist(path)) {
        ENG_LOG_ERROR(kTag, "no such file: %s", path.c_str());
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        ENG_LOG_ERROR(kTag, "cannot open %s", path.c_str());
        return false;
    }
    bool ok = true;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        long size = std::ftell(file);
        if (size < 0 || static_cast<unsigned long>(size) > maxBytes) {
            ENG_LOG_ERROR(kTag, "file too large: %s", path.c_str());
            ok = false;
        } else {
            std::rewind(file);
            contents.resize(static_cast<std::size_t>(size));
            if (size > 0 && std::fread(contents.data(), 1, contents.size(), file) != contents.size()) {
                ENG_LOG_ERROR(kTag, "cannot read %s", path.c_str());
                ok = false;
            }
        }
    } else {
        ok = false;
    }
    std::fclose(file);
    if (!ok) contents.clear();
    return ok;
}

bool FileUtils::writeFile(const std::string& path, std::string_view contents) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ENG_LOG_ERROR(kTag, "cannot write %s", path.c_str());
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // Buffered data may be written out only on closing, so a full disk can show up here first.
    // fclose stands before the && so that the file is closed even after a failed write.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) ENG_LOG_ERROR(kTag, "cannot write %s", path.c_str());
    return ok;
}

// Works on the text alone and never asks the file system, so a ".." after a link is folded as if
// the link were a plain directory. As an example, a//b/./../c becomes a/c.
std::string FileUtils::normalizePath(std::string_view path) {
    bool absolute = isAbsolutePath(path);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            // A ".." removes the name before it. With none to remove, it is dropped in an absolute
            // path, where /../x gives /x, and kept in a relative one, where ../../x stays as it
            // is.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // An empty path ends up here too and becomes ".", the current directory.
    if (parts.empty()) return absolute ? "/" : ".";
    std::string result;
    for (std::string_view part : parts) {
        if (absolute || !result.empty()) result += '/';
        result += part;
    }
    return result;
}

std::string FileUtils::joinPath(std::string_view directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (name.empty()) return std::string(directory);
    std::string result(directory);
    if (result.back() != '/') result += '/';
    result += name;
    return result;
}

std::string FileUtils::directoryOf(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

// The result is the normalised path, not the link-resolved one, and is empty whenever the answer
// is false. The file need not exist: the part that is missing is judged by its text.
bool FileUtils::resolveInside(std::string_view root, std::string_view relative, std::string& result) {
    result.clear();
    if (isAbsolutePath(relative)) return false;
    std::string normalizedRoot = normalizePath(root);
    std::string joined = joinPath(normalizedRoot, relative);
    std::string candidate = normalizePath(joined);
    if (!hasPrefixDirectory(candidate, normalizedRoot) && normalizedRoot != ".") return false;
    // Paths under "." carry no common prefix to compare, so here a leading ".." is what shows that
    // the path leaves the root. A name such as "..a" is still accepted.
    if (normalizedRoot == "." && (candidate == ".." || candidate.rfind("../", 0) == 0)) return false;
    // The joined path is passed with its ".." parts intact, since in candidate they are already
    // folded and isInside has to see them.
    if (!isInside(normalizedRoot, joined)) return false;
    result = std::move(candidate);
    return true;
}

bool FileUtils::isInside(std::string_view root, std::string_view path) {
    // The path is resolved as the system would open it: links first, then "..". Folding ".."
    // lexically first would let "link/../x" pass while opening a file outside the root.
    const std::string realRoot = realRootOf(normalizePath(root));
    const std::string realPath = canonicalPrefix(std::string(path));
    return hasPrefixDirectory(realPath, realRoot);
}

// Scopes may be nested: the count keeps the memo alive until the outermost one ends. A scope must
// end on the thread that began it, because both the count and the memo belong to that thread.
FileUtils::RootScope::RootScope() {
    ++t_resolvedRoots.scopes;
}

FileUtils::RootScope::~RootScope() {
    if (--t_resolvedRoots.scopes == 0) t_resolvedRoots.roots.clear();
}

}  // namespace eng
