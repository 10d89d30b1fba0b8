/*
 * Writes to a temporary file beside the target and renames it over the target once its bytes are
 * synced. temporary_ names the file still to be removed: open() sets it when the stream exists,
 * commit() clears it after the rename, and the destructor unlinks what is left. A short write sets
 * failed_, which makes later writes and commit() fail too.
 */
#include "tools/themecore/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace themecore {

AtomicFile::~AtomicFile() {
    if (file_) std::fclose(file_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool AtomicFile::open(const std::string& path, std::string& why) {
    path_ = path;
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        why = std::string("cannot create the file: ") + std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; a preview is as readable as any other file we write.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old one is put back at once. A mask of 022
    // gives the file mode 0644.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (!file_) {
        close(fd);
        unlink(temporary.c_str());
        why = "cannot open the file for writing";
        return false;
    }
    temporary_ = temporary;
    failed_ = false;
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (!file_ || failed_) return false;
    if (size && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool AtomicFile::commit(std::string& why) {
    if (!file_) {
        why = "the file was never opened";
        return false;
    }
    // Synced before the rename, so the final name does not come to stand for data still unwritten.
    const bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed) {
        why = std::string("cannot write the file: ") + std::strerror(errno ? errno : EIO);
        return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        why = std::string("cannot move the file into place: ") + std::strerror(errno);
        return false;
    }
    temporary_.clear();
    return true;
}

}  // namespace themecore
