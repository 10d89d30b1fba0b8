#pragma once
// Pictures decoded ahead of use on worker threads while the render thread builds a scene.
// A theme build starts a prefetch of the picture files under the theme root; when the texture
// cache then asks for one of them, it takes the decoded pixels instead of decoding again.
// Only plain pixel buffers (Image::Decoded) are made off the render thread: every engine object
// — the Image the pixels are adopted into, the texture — is still made by the caller.
//
// The cache is bounded (pictures held or being decoded never exceed maxBytes; a picture that
// would waits in the queue until the caller has taken enough, one larger than the bound is left
// to the caller) and keyed by normalised full path. A picture that fails to
// decode on a worker is left to the caller too, which decodes it again and logs why, so every
// failure is logged once, by the render thread, as if there were no prefetch. Workers log
// nothing.
#include "engine/platform/Image.h"
#include "engine/platform/RowStream.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class DecodedImageCache {
  public:
    // Six full-screen pictures decoded ahead: a build's peak memory grows by at most this.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{48} << 20;
    // At most this many files are listed from one directory tree, this many levels deep.
    static constexpr std::size_t kMaxListedFiles = 512;
    static constexpr std::size_t kMaxVisitedEntries = 8192;
    static constexpr int kMaxListDepth = 8;
    // Larger files are left to the caller: a worker never holds more than this of one file.
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
    static constexpr unsigned kMaxWorkers = 4;

    // The decode workers of this machine: one core less than it has, at most kMaxWorkers.
    static unsigned workerCount();

    static DecodedImageCache& getInstance();
    ~DecodedImageCache();
    DecodedImageCache(const DecodedImageCache&) = delete;
    DecodedImageCache& operator=(const DecodedImageCache&) = delete;

    // --- Filling (render thread) -----------------------------------------------------------
    // Queues these files (full paths of PNG or JPEG pictures) for decoding, largest first;
    // files already queued or decoded are skipped.
    void prefetch(const std::vector<std::string>& fullPaths);
    // Lists the pictures under the directory as listPictures does and queues them, on a
    // worker thread, each directory's as soon as it is read. The render thread spends nothing
    // on the scan.
    void prefetchDirectory(const std::string& directory);
    // The PNG and JPEG files (by extension) under a directory, not following symbolic links,
    // bounded by kMaxListedFiles, kMaxVisitedEntries and kMaxListDepth.
    static std::vector<std::string> listPictures(const std::string& directory);
    // The same walk, handing over each directory's pictures (file size, full path) as soon as
    // the directory is read.
    using DirectoryVisitor = std::function<void(std::vector<std::pair<std::uintmax_t, std::string>>& files)>;
    static void walkPictures(const std::string& directory, const DirectoryVisitor& visit);

    // --- Using (render thread) -------------------------------------------------------------
    // The decoded picture of the file into image when it was prefetched and decoded. A file
    // still queued or being decoded is taken off the workers' hands. False: the caller decodes
    // the file itself. Each picture is handed out once; this never waits for a worker.
    bool take(const std::string& fullPath, Image& image);
    // Like take(), but a file a worker is decoding now is waited for: for a caller that has
    // nothing else left to do meanwhile. With band, the rows of that decode are handed to it
    // as they become final, while the worker decodes the rest (RowStream::read); the image then
    // holds the same pixels.
    bool takeWaiting(const std::string& fullPath, Image& image, const RowStream::Band& band = {});
    // What the workers hold of a file: nothing (never queued, taken, or failed), a place in
    // the queue, a decode running now, or decoded pixels.
    enum class Holding { Nothing, Queued, Decoding, Ready };
    Holding holding(const std::string& fullPath) const;

    // Forgets every queued and decoded picture; decodes running now finish and are dropped.
    void clear();
    // Waits until nothing is being decoded and nothing queued can start (tests, and the end of
    // a build): pictures waiting for room wait for the caller to take others.
    void waitIdle();

    // 0 turns prefetching off: nothing is queued, every picture decodes where it is asked for.
    void setMaxBytes(std::size_t bytes);
    // Bytes of decoded pictures held or reserved for decodes running now.
    std::size_t heldBytes() const;
    // Decoded pictures waiting to be taken.
    std::size_t readyCount() const;
    // What take() found since the program started: a decoded picture; a file still queued,
    // or one a worker was still decoding, which the caller then decoded itself; a decode
    // takeWaiting() waited for.
    struct Stats {
        std::size_t taken = 0, takenBack = 0, raced = 0, waited = 0;
    };
    Stats stats() const;

    // A prefetch for the time of one theme build: lists and queues the pictures under root,
    // and forgets what the build did not take when it ends.
    class Scope {
      public:
        explicit Scope(const std::string& root);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

  private:
    enum class State { Queued, Decoding, Ready, Failed };
    struct Entry {
        State state = State::Queued;
        Image::Decoded decoded;
        std::size_t bytes = 0;
        // The file's size, which orders the queue.
        std::uintmax_t fileBytes = 0;
        // What its decode needs, once a worker found no room for it: it waits in the queue
        // until the build takes enough decoded pictures (0: not known yet).
        std::size_t neededBytes = 0;
        // The rows of a decode running now.
        std::shared_ptr<RowStream> rows;
    };

    // What a walk has visited and listed so far, against its bounds.
    struct WalkBudget {
        std::size_t visited = 0, listed = 0;
        bool spent() const;
    };
    struct PendingDirectory {
        std::string path;
        int depth = 0;
        std::shared_ptr<WalkBudget> budget;
    };

    DecodedImageCache() = default;
    // Reads one directory of a walk: its pictures to visit, its subdirectories to subdirectory.
    static void readDirectory(const PendingDirectory& directory, const DirectoryVisitor& visit,
                              const std::function<void(PendingDirectory&&)>& subdirectory);
    // False where this build has no threads (a browser build without them): no prefetching.
    bool startWorkers();
    void workerLoop();
    // Whether a queued file may start now: one whose decode fits in what is left of the bound,
    // or one whose need is not known yet.
    bool startableLocked() const;
    // Decodes the next startable file with the lock released; false when there is none.
    bool decodeNext(std::unique_lock<std::mutex>& lock);
    // Queues files under the lock, each before the smaller ones still queued.
    void queueLocked(std::vector<std::pair<std::uintmax_t, std::string>>& files);
    // Sizes of the prefetchable files among paths, for the queue's order.
    static std::vector<std::pair<std::uintmax_t, std::string>> sized(const std::vector<std::string>& paths);
    // take() and takeWaiting(): the entry's pixels into image, taken back when not ready.
    bool takeLocked(std::unique_lock<std::mutex>& lock, const std::string& key, bool waitForDecode,
                    const RowStream::Band& band, Image& image);
    // Reads and decodes one file, publishing its rows to rows; false when it is left to the
    // caller, or (with neededBytes set) when the bound has no room for it now.
    bool decodeFile(const std::string& path, unsigned long long generation, RowStream& rows,
                    Image::Decoded& decoded, std::size_t& reserved, std::size_t& neededBytes);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable workDone_;
    std::unordered_map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    // Trees to list, each walked whole by one worker.
    std::deque<std::string> directories_;
    unsigned listing_ = 0;
    std::vector<std::thread> workers_;
    std::size_t maxBytes_ = kDefaultMaxBytes;
    std::size_t heldBytes_ = 0;
    unsigned running_ = 0;
    Stats stats_;
    // Bumped by clear(): decodes begun before it are dropped when they end.
    unsigned long long generation_ = 0;
    bool stopping_ = false;
};

}  // namespace eng
