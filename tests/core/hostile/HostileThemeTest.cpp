// Themes come from strangers. Each case here is a small theme whose one bad part is built the
// way an attacker or a broken exporter would write it; the theme must still build, with error
// lines, without the bad part, within a guard time and without memory the file merely claims.
// Large inputs (a 100 MB attribute, 10,000 nested modifiers, a gzip bomb) are generated here
// rather than committed.
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HostileThemes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Sanitizer.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A hang must fail the run, not stall it: the watchdog ends the process after the guard time.
class Watchdog {
  public:
    // Starts the timer at once on its own thread, so the calling thread needs no cooperation: it
    // may be stuck in a loop and the limit still fires. The thread uses this object's mutex,
    // condition and flag, so the object must outlive it, which the join in the destructor ensures.
    Watchdog(std::string what, std::chrono::seconds limit) : what_(std::move(what)) {
        thread_ = std::thread([this, limit] {
            std::unique_lock<std::mutex> lock(mutex_);
            // The predicate covers the case where the guarded work ends before this thread starts
            // waiting: finished_ is already true, so it returns without needing a notification. It
            // also keeps a spurious wake-up from counting as a finish or as a timeout.
            if (!done_.wait_for(lock, limit, [this] { return finished_; })) {
                std::fprintf(stderr, "hostile theme \"%s\" did not finish within %lld s\n", what_.c_str(),
                             static_cast<long long>(limit.count()));
                // Ends the process without running static destructors or atexit handlers. The main
                // thread is still inside the stuck work, and a normal exit would tear down state
                // under it or block on it. The message is already out, since stderr is unbuffered.
                std::_Exit(EXIT_FAILURE);
            }
        });
    }
    // The flag is set under the mutex and the lock is dropped before the join. Joining with the
    // lock held would deadlock, because the waiting thread must take the mutex again to leave
    // wait_for.
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

constexpr std::chrono::seconds kGuardTime{120 * testsupport::kGuardTimeFactor};
constexpr int kFrames = 5;

// Memory the process holds in MiB: resident pages (Linux), or under TSan and emulation the live
// heap, since their pages are not the program's own to count (tests/support/Sanitizer.h).
long residentMiB() {
    // Shifting by 20 turns bytes into MiB, rounded down.
    if (testsupport::kCountLiveHeap) return static_cast<long>(testsupport::liveHeapBytes() >> 20);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm counts resident pages. With 4096-byte pages the bracket gives 4
    // KiB a page, so 25600 pages come out as 25600 * 4 / 1024 = 100 MiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

// The process's peak resident memory in MiB since the last reset (Linux).
long peakResidentMiB() {
    // Looks for the line that begins with VmHWM, the high-water mark in kB. atol skips the padding
    // after the six characters of the label and stops at the unit, so a value of 204800 kB gives
    // 200 MiB. Without such a line the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return 0;
}

// Writing 5 to clear_refs makes the kernel lower the high-water mark to the current resident size.
// Without it the peak of an earlier test in the same process would be charged to this one. The
// temporary stream is closed at the end of the statement, which flushes the write.
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Builds the theme at root as the wallpaper and runs it kFrames frames; false when nothing is built.
bool buildAndRun(const fs::path& root) {
    // The scene is run for a few frames rather than just built, so faults that show up when nodes
    // update or draw are met too. Five steps of 1/30 s advance the theme by about 0.17 s.
    eng::Scene* scene = eng::Scene::create();
    COrinSence* layer = COrinSence::buildThemeLayer((root / "lwp.xml").string(), root.string(),
                                                    COrinSence::kSceneTypeWallpaper, 0);
    if (!layer) return false;
    scene->addChild(layer);
    eng::Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < kFrames; ++i) eng::Director::getInstance()->stepFrame(1 / 30.0f);
    return true;
}

// Creates missing parent directories first, so a case can write into a new sprite directory
// directly. Cases rely on this when a plain copy_file, which creates none, follows into the same
// directory.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// gzip of `bytes` zero bytes (a bomb: 1 GB packs into about a megabyte).
std::string gzipZeros(std::size_t bytes) {
    z_stream stream{};
    // Window bits of 15 + 16 ask zlib for the largest window with a gzip header and trailer
    // instead of the zlib wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> zeros(1 << 20, 0), buffer(1 << 16);
    std::string out;
    std::size_t left = bytes;
    int flush = Z_NO_FLUSH;
    // Feeds the zeros in pieces of at most 1 MiB, so a gigabyte never sits in memory: 1 << 30
    // bytes take 1024 rounds over the same zero buffer. The last round passes Z_FINISH. Being a do
    // loop, it runs once even for 0 bytes and still writes a complete stream.
    do {
        const std::size_t chunk = std::min(left, zeros.size());
        left -= chunk;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = zeros.data();
        stream.avail_in = static_cast<uInt>(chunk);
        // Repeats while deflate fills the whole 64 KiB buffer, since more output may be pending
        // then. Space left over means this chunk is consumed, or the stream is finished on the
        // last round.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A particle definition file with the given embedded picture text, otherwise the fixture's.
std::string plistWithPicture(const std::string& pictureText) {
    std::ifstream in(testsupport::fixturePath("particles/smoke_png.plist"));
    std::string plist((std::istreambuf_iterator<char>(in)), {});
    // Finds the string element that follows the picture key; the 8 added is the length of the
    // opening tag, so open is the first character of the text.
    const std::size_t key = plist.find("<key>textureImageData</key>");
    const std::size_t open = plist.find("<string>", key) + 8;
    const std::size_t close = plist.find("</string>", open);
    // Also renames the picture file, so that the embedded text is not bypassed by a file of the
    // fixture's name. The search for that name runs after the first replacement, as the left side
    // of a chained call is evaluated first, so its position fits the changed text.
    return plist.replace(open, close - open, pictureText).replace(plist.find("smoke.png"), 9, "none.png");
}

// One hostile theme: the three strings go into lwp.xml, and files, when set, adds to or overwrites
// the copied base theme afterwards. An empty line switches off the checks for a log line and for
// the absence of "bad".
struct Case {
    const char* name;
    // lwp.xml sections around the good sprite: the background item, extra decorations, effects.
    std::string background = "<image src=\"bg.png\" width=\"100\" height=\"100\" x=\"0.5\" y=\"0.5\"/>";
    std::string decorations;
    std::string effects;
    std::function<void(const fs::path& root)> files;
    // A line the log must hold ("" when the bad part is legal and only must not hurt).
    const char* line;
};

// The default name "bad" is the registry key the test expects to be absent. The arguments go into
// the attributes unescaped, so they must not hold quotes.
std::string sprite(const std::string& dir, const std::string& name = "bad") {
    return "<sprite src=\"" + dir + "\" name=\"" + name + "\" x=\"0.5\" y=\"0.5\"/>";
}

std::string spriteXml(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<sprite type=\"Static\" name=\"bad\"><res>" + body + "</res></sprite>\n";
}

// Overwriting is allowed so that a part can take the place of a file the base theme already has.
void copyPart(const fs::path& root, const char* part, const std::string& to) {
    fs::create_directories((root / to).parent_path());
    fs::copy_file(testsupport::fixturePath(std::string("hostile/parts/") + part), root / to,
                  fs::copy_options::overwrite_existing);
}

// Describes the themes without writing them: the files functions run later, from the test loop,
// once the base theme has been copied to root. They can therefore copy good/good.png from it.
std::vector<Case> cases() {
    const std::string outside = testsupport::fixturePath("host/theme/pic.png");
    std::vector<Case> all;
    all.push_back({"billion laughs",
                   {},
                   sprite("bad"),
                   {},
                   [](const fs::path& root) { copyPart(root, "billion-laughs.xml", "bad/Sprite.xml"); },
                   "#### Error : "});
    // The 100 MB lie in lwp.xml itself, so the file really is that large. The string stays alive
    // as long as the list of cases does, and so is part of the memory reading taken before each
    // build.
    all.push_back({"100 MB attribute",
                   {},
                   "<sprite src=\"" + std::string(100u << 20, 'A') + "\" name=\"bad\"/>",
                   {},
                   nullptr,
                   "#### Error : "});
    all.push_back(
        {"10,000 nested modifiers",
         {},
         sprite("deep"),
         {},
         [](const fs::path& root) {
             std::string xml = "<?xml version=\"1.0\"?>\n";
             // Wraps a single rotation in 10,000 sequences, which drives any handling that
             // recurses per level that deep. The nesting is legal, so no error line is demanded.
             for (int i = 0; i < 10000; ++i) xml += "<modify type=\"SequenceEntitymodify\">";
             xml +=
                 "<modify type=\"Rotationmodify\" pDuration=\"1\" pFromRotation=\"0\" pToRotation=\"90\"/>";
             for (int i = 0; i < 10000; ++i) xml += "</modify>";
             // This write comes before the picture copy because it creates the deep directory.
             write(root / "deep/deep.xml", xml);
             fs::copy_file(root / "good/good.png", root / "deep/deep.png");
             write(root / "deep/Sprite.xml",
                   "<sprite type=\"Static\" name=\"deep\" modify=\"deep.xml\"><res><item src=\"deep.png\"/>"
                   "</res></sprite>");
         },
         ""});
    all.push_back({"60000 x 60000 picture",
                   "<image src=\"huge.png\" width=\"100\" height=\"100\"/>",
                   {},
                   {},
                   [](const fs::path& root) { copyPart(root, "huge-header.png", "huge.png"); },
                   "over 8192 pixels"});
    all.push_back({"truncated picture",
                   {},
                   sprite("bad"),
                   {},
                   [](const fs::path& root) {
                       copyPart(root, "truncated.png", "bad/bad.png");
                       write(root / "bad/Sprite.xml", spriteXml("<item src=\"bad.png\"/>"));
                   },
                   "PNG"});
    all.push_back({"path with ..", {}, sprite("../../../../host/theme"), {}, nullptr, "#### Error : "});
    all.push_back({"picture path with ..",
                   {},
                   sprite("bad"),
                   {},
                   [](const fs::path& root) {
                       // Seen from the bad directory, the first .. reaches the theme's root and
                       // the second leaves it.
                       write(root / "bad/Sprite.xml", spriteXml("<item src=\"../../bg.png\"/>"));
                   },
                   "#### Error : "});
    all.push_back({"absolute picture path",
                   "<image src=\"" + outside + "\" width=\"100\" height=\"100\"/>",
                   {},
                   {},
                   nullptr,
                   "#### Error : "});
    all.push_back({"symlink out of the root",
                   "<image src=\"link.png\" width=\"100\" height=\"100\"/>",
                   {},
                   {},
                   [outside](const fs::path& root) { fs::create_symlink(outside, root / "link.png"); },
                   "#### Error : "});
    all.push_back({"symlinked sprite directory",
                   {},
                   sprite("linked"),
                   {},
                   [](const fs::path& root) {
                       // The path in lwp.xml is harmless to look at, with neither .. nor a leading
                       // slash; it leaves the root only once the link is resolved.
                       fs::create_directory_symlink(testsupport::fixturePath("scene/default/button"),
                                                    root / "linked");
                   },
                   "#### Error : "});
    all.push_back({"plist claiming 1 GB",
                   {},
                   {},
                   "<item src=\"claim.plist\" x=\"0.5\" y=\"0.5\"/>",
                   [](const fs::path& root) {
                       // A tiny gzip stream whose trailer says it holds a gigabyte.
                       std::string packed = gzipZeros(64);
                       const uint32_t claim = 1u << 30;
                       // The last four bytes of a gzip stream are the unpacked size, lowest byte
                       // first. For 1 << 30, or 0x40000000, they become 00 00 00 40.
                       for (int i = 0; i < 4; ++i)
                           packed[packed.size() - 4 + i] = static_cast<char>(claim >> (8 * i));
                       write(root / "claim.plist", plistWithPicture(hostile::base64(packed)));
                   },
                   "does not inflate"});
    all.push_back({"plist gzip bomb of 1 GB",
                   {},
                   {},
                   "<item src=\"bomb.plist\" x=\"0.5\" y=\"0.5\"/>",
                   [](const fs::path& root) {
                       write(root / "bomb.plist",
                             plistWithPicture(hostile::base64(gzipZeros(std::size_t{1} << 30))));
                   },
                   "exceeds"});
    all.push_back({"zero grid sizes",
                   {},
                   sprite("bad"),
                   {},
                   [](const fs::path& root) {
                       copyPart(root, "zero-grid.xml", "bad/Sprite.xml");
                       fs::copy_file(root / "good/good.png", root / "bad/bad.png");
                   },
                   ""});
    all.push_back({"negative counts",
                   {},
                   sprite("bad"),
                   "<item src=\"negeff\"/>",
                   [](const fs::path& root) {
                       copyPart(root, "negative-grid.xml", "bad/Sprite.xml");
                       fs::copy_file(root / "good/good.png", root / "bad/bad.png");
                       copyPart(root, "negative-effect.xml", "negeff/eff.xml");
                       fs::copy_file(root / "good/good.png", root / "negeff/bad.png");
                   },
                   ""});
    all.push_back(
        {"zero and negative durations",
         {},
         sprite("moving"),
         {},
         [](const fs::path& root) {
             // The zero durations drive the sprite's own modifier, the negative ones the modifier
             // of its click event, so both files are referenced from one sprite.
             copyPart(root, "zero-modifier.xml", "moving/zero.xml");
             copyPart(root, "negative-modifier.xml", "moving/negative.xml");
             fs::copy_file(root / "good/good.png", root / "moving/moving.png");
             write(
                 root / "moving/Sprite.xml",
                 "<sprite type=\"Static\" name=\"moving\" modify=\"zero.xml\"><res><item src=\"moving.png\"/>"
                 "</res><click><event type=\"modify\" src=\"negative.xml\"/></click></sprite>");
         },
         ""});
    all.push_back({"NaN numbers",
                   {},
                   sprite("bad"),
                   {},
                   [](const fs::path& root) {
                       copyPart(root, "nan-sprite.xml", "bad/Sprite.xml");
                       copyPart(root, "nan-modifier.xml", "bad/nan-modifier.xml");
                       fs::copy_file(root / "good/good.png", root / "bad/bad.png");
                   },
                   ""});
    return all;
}

class HostileThemeTest : public testsupport::SceneFixture {};

TEST_F(HostileThemeTest, EachThemeBuildsWithoutItsBadPart) {
    // All themes run in one process, one after another, so each pass has to leave the director,
    // the autorelease pool and the texture cache empty for the next.
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const fs::path root = testsupport::outputPath(std::string("hostile/") + c.name);
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(testsupport::fixturePath("hostile/base"), root, fs::copy_options::recursive);
        write(root / "lwp.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<lwp width=\"1080\" height=\"1920\">\n<bg>" +
                  c.background + "</bg>\n<eff>" + c.effects + "</eff>\n<decorate>" + sprite("good", "good") +
                  c.decorations + "</decorate>\n</lwp>\n");
        // Runs after the base copy and lwp.xml, and before the memory baseline, so generating the
        // files is not counted as growth.
        if (c.files) c.files(root);

        const long residentBefore = residentMiB();
        testsupport::LogCapture log;
        {
            Watchdog watchdog(c.name, kGuardTime);
            ASSERT_TRUE(buildAndRun(root));

            eng::Dictionary* sprites = COrinSence::getDecorationObjects();
            EXPECT_NE(sprites->objectForKey("good"), nullptr);
            // The good sprite is required in all cases, but absence of "bad" and a log line are
            // asked for only where the case names a line.
            if (*c.line) {
                EXPECT_EQ(sprites->objectForKey("bad"), nullptr);
                EXPECT_TRUE(log.contains(c.line)) << "no line with \"" << c.line << "\"";
                if (!log.contains(c.line))
                    for (const auto& line : log.lines())
                        if (line.level >= eng::LogLevel::Warning)
                            std::printf("  %s: %s\n", line.tag.c_str(), line.message.c_str());
            }
            // Done inside the watchdog's scope, so a hang while the nodes are taken down also
            // fails the run.
            eng::Director::getInstance()->reset();
        }
        // Objects waiting in the pool and cached textures are let go before the second reading, so
        // the growth measured is what stays held after the theme is gone.
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::getInstance().removeAllTextures();
        // The text itself may be large (the 100 MB attribute is read once); nothing it merely
        // claims may be allocated on top.
        const long grown = residentMiB() - residentBefore;
        EXPECT_LT(grown, 512) << "resident memory grew by " << grown << " MiB";
        fs::remove_all(root);
    }
}

// The attacks on the scene's budgets and on the decoders (tests/support/HostileThemes): each
// theme builds and runs, the bad part is refused with its line, the good sprite is there, and
// the process's peak memory stays within the scene's memory target (docs/resource-budgets.md).
}  // namespace

namespace hostile {
// GoogleTest finds this through argument-dependent lookup, so it has to live in the namespace of
// Attack, not in the unnamed one. It makes a failure show the name instead of the raw bytes of the
// struct.
void PrintTo(const Attack& attack, std::ostream* os) {
    *os << attack.name;
}
}  // namespace hostile

namespace {

class HostileAttacks : public HostileThemeTest, public testing::WithParamInterface<hostile::Attack> {};

TEST_P(HostileAttacks, AreRefusedAndTheRestBuilds) {
    constexpr long kPeakTargetMiB = 1024;
    const hostile::Attack& attack = GetParam();
    const fs::path root = testsupport::outputPath("hostile-budget/" + attack.name);
    fs::remove_all(root);
    fs::create_directories(root);
    attack.write(root);

    // The files are on disk by now, so the baseline and the reset peak leave out the cost of
    // making them.
    const long residentBefore = residentMiB();
    resetPeakResident();
    testsupport::LogCapture log;
    {
        Watchdog watchdog(attack.name, kGuardTime);
        ASSERT_TRUE(buildAndRun(root));
        EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("good"), nullptr);
        // An empty refusal marks a theme that stays within the budgets; it must build without a
        // single refusal in the log, which guards against limits that are too tight.
        if (*attack.refusal) {
            EXPECT_TRUE(log.contains(attack.refusal)) << "no line with \"" << attack.refusal << "\"";
        } else {
            EXPECT_FALSE(log.contains("refused")) << "a legal part refused";
        }
        eng::Director::getInstance()->reset();
    }
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::getInstance().removeAllTextures();
    // The live heap under TSan and emulation (their pages are not the program's to count);
    // the peak of resident pages elsewhere.
    const long peak = testsupport::kCountLiveHeap ? residentMiB() : peakResidentMiB();
    // The limit applies to the rise over the baseline: with 300 MiB before and a peak of 1200 MiB,
    // the 900 MiB between them pass.
    EXPECT_LT(peak - residentBefore, kPeakTargetMiB) << "peak memory " << peak << " MiB";
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Budgets, HostileAttacks, testing::ValuesIn(hostile::attacks()),
                         [](const testing::TestParamInfo<hostile::Attack>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so "a
                             // b-c" becomes "a_b_c". Names must still differ after this, as
                             // duplicates are rejected. The cast matters because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
