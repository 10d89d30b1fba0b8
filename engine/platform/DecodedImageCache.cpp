#include "engine/platform/DecodedImageCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace eng {

namespace {

bool isPrefetchable(std::string_view path) {
    const Image::Format format = Image::formatForFilename(path);
    return format == Image::Format::PNG || format == Image::Format::JPEG;
}

// The whole file, when it is a regular file (not a link: a file swapped for one after the
// listing is not read) of at most maxBytes.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& contents) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // The checks use the open descriptor, not the path, so the file that is measured is the file
    // that is read, even if the name is replaced in between.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              static_cast<std::size_t>(info.st_size) <= maxBytes;
    if (ok) {
        contents.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < contents.size()) {
            const ssize_t got = read(fd, contents.data() + done, contents.size() - done);
            if (got < 0 && errno == EINTR) continue;
            // A read of 0 bytes before the expected size means the file shrank after fstat. That
            // counts as a failure, as the rest of the buffer would hold zeros instead of file
            // data.
            ok = got > 0;
            if (ok) done += static_cast<std::size_t>(got);
        }
    }
    close(fd);
    return ok;
}

}  // namespace

unsigned DecodedImageCache::workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // One core stays with the render thread, which builds nodes meanwhile.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMaxWorkers);
}

DecodedImageCache& DecodedImageCache::getInstance() {
    static DecodedImageCache cache;
    return cache;
}

// The flag is set under the lock so that a worker cannot test it, miss the change and then sleep
// through the notification. The joins come after the lock is released, because a worker needs
// mutex_ to wake up or to finish its decode before it can leave its loop.
DecodedImageCache::~DecodedImageCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

// Called with mutex_ held. The threads are made on the first prefetch and kept until the
// destructor; a new one blocks on mutex_ in workerLoop until the caller lets go of it.
bool DecodedImageCache::startWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    if (workers_.empty()) {
        const unsigned count = workerCount();
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { workerLoop(); });
    }
    return true;
#endif
}

bool DecodedImageCache::WalkBudget::spent() const {
    return visited >= kMaxVisitedEntries || listed >= kMaxListedFiles;
}

void DecodedImageCache::readDirectory(const PendingDirectory& directory, const DirectoryVisitor& visit,
                                      const std::function<void(PendingDirectory&&)>& subdirectory) {
    WalkBudget& budget = *directory.budget;
    if (budget.spent()) return;
    // Plain directory reads with the entry types they give: a theme is listed in tens of
    // microseconds, while the decode workers wait for the first names.
    DIR* dir = opendir(directory.path.c_str());
    if (!dir) return;
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (budget.visited++ >= kMaxVisitedEntries) break;
        unsigned char type = entry->d_type;
        const bool picture = isPrefetchable(name);
        if (type == DT_REG && !picture) continue;
        struct stat info {};
        if (type == DT_UNKNOWN || type == DT_REG) {
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        // Symbolic links are left to the loaders, which check where they lead.
        std::string path = directory.path;
        if (path.back() != '/') path += '/';
        path += name;
        if (type == DT_DIR) {
            if (directory.depth < kMaxListDepth)
                subdirectory({std::move(path), directory.depth + 1, directory.budget});
            continue;
        }
        if (type != DT_REG || !picture) continue;
        if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) continue;
        if (budget.listed++ >= kMaxListedFiles) break;
        files.emplace_back(static_cast<std::uintmax_t>(info.st_size), std::move(path));
    }
    closedir(dir);
    if (!files.empty()) visit(files);
}

// Does the whole walk on the calling thread, with a stack in place of the workers' shared queue,
// so the last subdirectory found is read first. An empty name is refused up front because
// normalizePath would turn it into ".", the current directory.
void DecodedImageCache::walkPictures(const std::string& directory, const DirectoryVisitor& visit) {
    if (directory.empty()) return;
    std::vector<PendingDirectory> pending{
        {FileUtils::normalizePath(directory), 0, std::make_shared<WalkBudget>()}};
    while (!pending.empty()) {
        const PendingDirectory current = std::move(pending.back());
        pending.pop_back();
        readDirectory(current, visit,
                      [&pending](PendingDirectory&& next) { pending.push_back(std::move(next)); });
    }
}

std::vector<std::string> DecodedImageCache::listPictures(const std::string& directory) {
    std::vector<std::string> paths;
    walkPictures(directory, [&paths](std::vector<std::pair<std::uintmax_t, std::string>>& files) {
        for (auto& [size, path] : files) paths.push_back(std::move(path));
    });
    return paths;
}

// The name is tested first, which spares other files the size lookup. Files whose size cannot be
// read are left out without a log line, and paths are normalised so that they match the keys
// takeLocked looks up.
std::vector<std::pair<std::uintmax_t, std::string>> DecodedImageCache::sized(
    const std::vector<std::string>& paths) {
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    files.reserve(paths.size());
    for (const std::string& path : paths) {
        if (!isPrefetchable(path)) continue;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error || size > kMaxFileBytes) continue;
        files.emplace_back(size, FileUtils::normalizePath(path));
    }
    return files;
}

// Expects mutex_ held. A path that already has an entry is skipped whatever its state, Failed
// included, so a failed file is not tried again until its entry is taken or cleared.
void DecodedImageCache::queueLocked(std::vector<std::pair<std::uintmax_t, std::string>>& files) {
    // Largest first: the decodes then end closest together.
    for (auto& [size, path] : files) {
        auto [it, added] = entries_.try_emplace(path);
        if (!added) continue;
        it->second.fileBytes = size;
        auto position =
            std::find_if(queue_.begin(), queue_.end(), [this, size = size](const std::string& queued) {
                // The new name goes before the first smaller file, so equal sizes keep their
                // arrival order: 5 put into 9, 5, 2 gives 9, 5, 5, 2. takeLocked removes an entry
                // but leaves its name in queue_; such a leftover has no size to compare and also
                // ends the search.
                const auto other = entries_.find(queued);
                return other == entries_.end() || other->second.fileBytes < size;
            });
        queue_.insert(position, std::move(path));
    }
}

void DecodedImageCache::prefetch(const std::vector<std::string>& fullPaths) {
    // The file sizes are looked up before locking, so workers are not held up by the file system.
    std::vector<std::pair<std::uintmax_t, std::string>> files = sized(fullPaths);
    {
        std::lock_guard lock(mutex_);
        // startWorkers comes last in the test, so a cache that is stopping or turned off creates
        // no threads.
        if (stopping_ || maxBytes_ == 0 || !startWorkers()) return;
        queueLocked(files);
    }
    workAvailable_.notify_all();
}

void DecodedImageCache::prefetchDirectory(const std::string& directory) {
    if (directory.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || maxBytes_ == 0 || !startWorkers()) return;
        directories_.push_back(directory);
    }
    workAvailable_.notify_one();
}

void DecodedImageCache::workerLoop() {
    // A failure is the render thread's to log, when it decodes the picture again.
    setThreadLogSilenced(true);
#ifdef __linux__
    pthread_setname_np(pthread_self(), "eng-decode");
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || !directories_.empty() || startableLocked(); });
        if (stopping_) return;
        if (!directories_.empty()) {
            const std::string directory = std::move(directories_.front());
            directories_.pop_front();
            ++listing_;
            const unsigned long long generation = generation_;
            lock.unlock();
            // One worker reads the whole tree, queuing each directory's pictures as soon as it
            // is read: a theme's tree is listed in well under a millisecond, a small part of
            // any one picture's decode, while the other workers start on the first pictures.
            walkPictures(directory, [&](std::vector<std::pair<std::uintmax_t, std::string>>& files) {
                {
                    std::lock_guard relock(mutex_);
                    if (generation != generation_) return;
                    queueLocked(files);
                }
                workAvailable_.notify_all();
            });
            lock.lock();
            --listing_;
            workDone_.notify_all();
            continue;
        }
        decodeNext(lock);
    }
}

bool DecodedImageCache::startableLocked() const {
    for (const std::string& path : queue_) {
        const auto it = entries_.find(path);
        if (it == entries_.end() || it->second.state != State::Queued) continue;
        const std::size_t needed = it->second.neededBytes;
        if (needed == 0 || heldBytes_ + needed <= maxBytes_) return true;
    }
    return false;
}

bool DecodedImageCache::decodeNext(std::unique_lock<std::mutex>& lock) {
    for (auto next = queue_.begin(); next != queue_.end();) {
        auto it = entries_.find(*next);
        // Taken back by the render thread, or forgotten by clear().
        if (it == entries_.end() || it->second.state != State::Queued) {
            next = queue_.erase(next);
            continue;
        }
        // Waiting for room: the next one may fit.
        const std::size_t needed = it->second.neededBytes;
        if (needed != 0 && heldBytes_ + needed > maxBytes_) {
            ++next;
            continue;
        }
        std::string path = std::move(*next);
        queue_.erase(next);
        it->second.state = State::Decoding;
        const auto rows = std::make_shared<RowStream>();
        it->second.rows = rows;
        ++running_;
        const unsigned long long generation = generation_;
        lock.unlock();

        Image::Decoded decoded;
        std::size_t reserved = 0, neededBytes = 0;
        const bool ok = decodeFile(path, generation, *rows, decoded, reserved, neededBytes);

        lock.lock();
        --running_;
        it = generation == generation_ ? entries_.find(path) : entries_.end();
        // Taken over by the render thread meanwhile (and maybe queued again since).
        if (it != entries_.end() && it->second.state != State::Decoding) it = entries_.end();
        if (it != entries_.end()) it->second.rows.reset();
        if (it != entries_.end() && neededBytes != 0) {
            // Back to the head of the queue until the caller takes pictures and frees room.
            it->second.state = State::Queued;
            it->second.neededBytes = neededBytes;
            queue_.push_front(std::move(path));
        } else if (it == entries_.end() || !ok) {
            heldBytes_ -= reserved;
            if (it != entries_.end()) it->second.state = State::Failed;
        } else {
            it->second.state = State::Ready;
            it->second.decoded = std::move(decoded);
            it->second.bytes = reserved;
        }
        // After the entry changed, so that a reader at the end of the rows finds it decided.
        rows->end(ok);
        workDone_.notify_all();
        // Room given back may let a waiting picture start.
        if (reserved != 0 && !ok) workAvailable_.notify_all();
        return true;
    }
    // Only stale names or pictures waiting for room were left: someone may be waiting for the
    // queue to settle.
    workDone_.notify_all();
    return false;
}

bool DecodedImageCache::decodeFile(const std::string& path, unsigned long long generation, RowStream& rows,
                                   Image::Decoded& decoded, std::size_t& reserved, std::size_t& neededBytes) {
    std::string contents;
    if (!readRegularFile(path, kMaxFileBytes, contents)) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(contents.data());
    int width = 0, height = 0;
    if (!Image::peekSize(data, contents.size(), width, height)) return false;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || bytes > maxBytes_) return false;
        if (heldBytes_ + bytes > maxBytes_) {
            neededBytes = bytes;
            return false;
        }
        heldBytes_ += bytes;
        reserved = bytes;
    }
    if (!Image::decodePicture(data, contents.size(), decoded, &rows)) return false;
    // The header's claim and the decoded size agree for these formats; the count follows the pixels.
    if (decoded.pixels.size() != reserved) {
        std::lock_guard lock(mutex_);
        heldBytes_ = heldBytes_ - reserved + decoded.pixels.size();
        reserved = decoded.pixels.size();
    }
    return true;
}

bool DecodedImageCache::take(const std::string& fullPath, Image& image) {
    std::unique_lock lock(mutex_);
    return takeLocked(lock, FileUtils::normalizePath(fullPath), false, {}, image);
}

bool DecodedImageCache::takeWaiting(const std::string& fullPath, Image& image, const RowStream::Band& band) {
    std::unique_lock lock(mutex_);
    return takeLocked(lock, FileUtils::normalizePath(fullPath), true, band, image);
}

bool DecodedImageCache::takeLocked(std::unique_lock<std::mutex>& lock, const std::string& key,
                                   bool waitForDecode, const RowStream::Band& band, Image& image) {
    if (entries_.empty()) return false;
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    if (it->second.state == State::Decoding && waitForDecode) {
        ++stats_.waited;
        const unsigned long long generation = generation_;
        if (band && it->second.rows) {
            // The stream outlives the entry: the worker may drop its pixels on a failure.
            const std::shared_ptr<RowStream> rows = it->second.rows;
            lock.unlock();
            rows->read(band);
            lock.lock();
        }
        workDone_.wait(lock, [&] {
            if (stopping_ || generation != generation_) return true;
            it = entries_.find(key);
            return it == entries_.end() || it->second.state != State::Decoding;
        });
        if (stopping_ || generation != generation_ || it == entries_.end()) return false;
    }
    if (it->second.state == State::Decoding) {
        // Decoding it here takes no longer than it would without workers; waiting for the
        // worker can take longer, as a sleeping render thread may be woken late. The
        // worker's pixels are dropped when it ends.
        ++stats_.raced;
        entries_.erase(it);
        return false;
    }
    const bool ready = it->second.state == State::Ready;
    Image::Decoded decoded;
    if (ready) {
        ++stats_.taken;
        decoded = std::move(it->second.decoded);
        heldBytes_ -= it->second.bytes;
    }
    // Queued: the caller decodes it now, sooner than a worker would reach it.
    if (it->second.state == State::Queued) ++stats_.takenBack;
    entries_.erase(it);
    lock.unlock();
    // The room it held may let a picture waiting for room start.
    if (ready) workAvailable_.notify_all();
    return ready && image.initWithDecoded(std::move(decoded));
}

// A look only: the entry stays as it is, and the answer can be out of date as soon as the lock is
// released. A failed picture counts as Nothing, since the caller has to decode it either way.
DecodedImageCache::Holding DecodedImageCache::holding(const std::string& fullPath) const {
    const std::string key = FileUtils::normalizePath(fullPath);
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return Holding::Nothing;
    switch (it->second.state) {
        case State::Queued:
            return Holding::Queued;
        case State::Decoding:
            return Holding::Decoding;
        case State::Ready:
            return Holding::Ready;
        case State::Failed:
            break;
    }
    return Holding::Nothing;
}

void DecodedImageCache::clear() {
    std::lock_guard lock(mutex_);
    // Only finished pictures are subtracted. A decode running now gives back its own reservation
    // when it ends, and subtracting it here too would count it twice.
    for (const auto& [path, entry] : entries_)
        if (entry.state == State::Ready) heldBytes_ -= entry.bytes;
    entries_.clear();
    queue_.clear();
    directories_.clear();
    ++generation_;
}

void DecodedImageCache::waitIdle() {
    std::unique_lock lock(mutex_);
    workDone_.wait(lock, [this] {
        return (!startableLocked() && directories_.empty() && running_ == 0 && listing_ == 0) || stopping_;
    });
}

void DecodedImageCache::setMaxBytes(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        maxBytes_ = bytes;
    }
    workAvailable_.notify_all();
}

std::size_t DecodedImageCache::heldBytes() const {
    std::lock_guard lock(mutex_);
    return heldBytes_;
}

std::size_t DecodedImageCache::readyCount() const {
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(entries_.begin(), entries_.end(),
                                     [](const auto& item) { return item.second.state == State::Ready; }));
}

DecodedImageCache::Stats DecodedImageCache::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

DecodedImageCache::Scope::Scope(const std::string& root) {
    getInstance().prefetchDirectory(root);
}

// This clears the one shared cache, so pictures queued by another scope or by a direct prefetch
// are forgotten too.
DecodedImageCache::Scope::~Scope() {
    getInstance().clear();
}

}  // namespace eng
