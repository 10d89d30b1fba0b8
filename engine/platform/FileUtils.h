#pragma once
// Finds and reads files: by full path, then through an ordered list of search paths, then
// in the asset root (the packaged assets). Names relative to a root never leave it: ".."
// steps and symbolic links that would end outside the root are refused.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(std::string root);
    const std::string& getAssetRoot() const { return assetRoot_; }
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(std::string path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of an existing file, or "" when none is found. A relative name is tried in
    // each search path, then in the asset root, and must stay inside the directory it is tried in.
    std::string fullPathForFilename(std::string_view filename) const;

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Whole file into contents; false (and a log line) when missing, unreadable or above maxBytes.
    bool readFile(const std::string& path, std::string& contents, std::size_t maxBytes = kDefaultMaxFileBytes) const;
    bool writeFile(const std::string& path, std::string_view contents) const;

    // Lexical clean-up: repeated and trailing "/" and "." removed, ".." folded where possible.
    static std::string normalizePath(std::string_view path);
    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }
    static std::string joinPath(std::string_view directory, std::string_view name);
    static std::string directoryOf(std::string_view path);
    // root + relative when the result stays inside root, both lexically and after following
    // symbolic links of the parts that exist. Absolute names and escapes give false.
    static bool resolveInside(std::string_view root, std::string_view relative, std::string& result);
    // Whether path lies inside root (or is root), following symbolic links of existing parts.
    static bool isInside(std::string_view root, std::string_view path);

    // While one lives, the calling thread keeps the real path of every root its confinement
    // checks resolve: a theme build checks a few hundred paths against the same few roots, and
    // resolving a root each time was most of their cost. A root moved meanwhile only makes the
    // checks stricter: paths must still lead under where the root was. Scopes may nest.
    class RootScope {
      public:
        RootScope();
        ~RootScope();
        RootScope(const RootScope&) = delete;
        RootScope& operator=(const RootScope&) = delete;
    };

    static constexpr std::size_t kDefaultMaxFileBytes = 256u << 20;

private:
    FileUtils();
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
};

}  // namespace eng
