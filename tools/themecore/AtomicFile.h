#pragma once
// A file that appears under its name only when it is complete: bytes go to a private
// temporary beside the target, and commit() renames it into place. Dropped without commit()
// (a failed or interrupted job) the temporary is removed, so no half-written preview is left.
#include <cstddef>
#include <cstdio>
#include <string>

namespace themecore {

class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False with why when the temporary cannot be made (missing directory, no permission).
    bool open(const std::string& path, std::string& why);
    bool write(const void* data, std::size_t size);
    // Flushes, closes and renames; false with why when any write or the rename failed.
    bool commit(std::string& why);
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace themecore
