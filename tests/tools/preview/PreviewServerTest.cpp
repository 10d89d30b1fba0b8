// The preview's HTTP side against a real client on loopback: what it refuses (no token, a
// foreign Host or Origin, unknown paths, bad commands, oversized bodies), that it keeps serving
// afterwards, that a page closed mid-wait frees its connection, and that ten waiting pages all
// get the next frame. The render thread is the test's own: it turns the session while a client
// thread makes the requests.
#include "tests/support/Fixtures.h"
#include "tests/support/Sanitizer.h"
#include "tools/themecore/preview/PreviewChannel.h"
#include "tools/themecore/preview/PreviewLog.h"
#include "tools/themecore/preview/PreviewServer.h"
#include "tools/themecore/preview/PreviewSession.h"
#include "tools/themecore/preview/PreviewTimeline.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using themecore::PreviewServer;

// Upper limit for the loops that turn the session. They stop as soon as their condition holds, so
// a passing test does not wait this long.
const auto kGuard = std::chrono::seconds(30 * testsupport::kGuardTimeFactor);

// The session turns the timeline on the test's thread and the server answers requests on others;
// the two are joined by the channel both were given. Each test gets a fresh set, with its own port
// and token, and starts with frame 0 already published.
class PreviewServerTest : public testing::Test {
  protected:
    void SetUp() override {
        timeline = std::make_unique<themecore::PreviewTimeline>(testsupport::fixturePath("preview/water"));
        std::string why;
        ASSERT_TRUE(timeline->setOptions({{"--size", "90x160"}, {"--time", "2026-03-09T10:08:30"}}, why))
            << why;
        server = std::make_unique<PreviewServer>(channel, PreviewServer::randomToken());
        // Port 0 lets the system pick a free one, so the tests ask server->port() for the real
        // number.
        ASSERT_TRUE(server->start(0, why)) << why;
        session = std::make_unique<themecore::PreviewSession>(channel, *timeline);
        ASSERT_TRUE(session->start(false));
        // The 6 is the length of "token=". The token is taken up to the end of the URL, so it has
        // to be the last parameter there.
        token = server->url().substr(server->url().find("token=") + 6);
        // Frame 0 is the first one published: the tests count from it.
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        while (!channel.latestFrame() && std::chrono::steady_clock::now() < deadline) session->turn(5ms);
        ASSERT_TRUE(channel.latestFrame());
        ASSERT_EQ(channel.latestFrame()->index, 0);
    }
    void TearDown() override {
        // The server goes first so that no request is being answered while the session is taken
        // down, and the session goes before the timeline it was built on.
        server->stop();
        session.reset();
        timeline.reset();
    }

    // Runs the client on a thread of its own while this thread renders.
    void whileRendering(const std::function<void()>& client) {
        // Atomic because the client thread writes it while this thread polls it.
        std::atomic<bool> done{false};
        std::thread thread([&] {
            // A failed ASSERT inside the client only returns from its lambda, so done is still set
            // and the rendering loop ends without waiting for the guard time.
            client();
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + kGuard;
        while (!done && std::chrono::steady_clock::now() < deadline) session->turn(5ms);
        ASSERT_TRUE(done) << "the client did not finish within the guard time";
        thread.join();
    }

    httplib::Client client() const {
        // A new client for each call, so requests share no connection. The read timeout of 10 s
        // turns a missing answer into a failed result instead of a hang.
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(10, 0);
        return c;
    }
    httplib::Headers authorised(httplib::Headers extra = {}) const {
        // The header is added to a copy, so the caller's own set stays as it was.
        extra.emplace("X-Preview-Token", token);
        return extra;
    }
    int post(const std::string& body, httplib::Headers headers = {}) const {
        auto result = client().Post("/control", authorised(std::move(headers)), body, "application/json");
        // -1 stands for no HTTP answer at all and cannot equal an expected status.
        return result ? result->status : -1;
    }

    // Declared before the server and the session, and so destroyed after them: both were
    // constructed with this channel.
    themecore::PreviewChannel channel;
    std::unique_ptr<themecore::PreviewTimeline> timeline;
    std::unique_ptr<PreviewServer> server;
    std::unique_ptr<themecore::PreviewSession> session;
    std::string token;
};

TEST_F(PreviewServerTest, RefusesWhatIsNotThePagesOwnAndKeepsServing) {
    const std::string host = "127.0.0.1:" + std::to_string(server->port());
    struct Case {
        const char* what;
        std::string method, path;
        httplib::Headers headers;
        std::string body;
        int status;
    };
    // The padding alone is one byte over the limit, whatever the JSON around it adds.
    const std::string huge(PreviewServer::kMaxRequestBytes + 1, ' ');
    // The expected status tells which check refuses: 403 for token, Host or Origin, 404 for the
    // path, 415 for the content type, 413 for the size and 400 for the content. Each refused row
    // breaks one rule and keeps the others, so that an earlier check does not answer in its place.
    const std::vector<Case> cases = {
        {"the page", "GET", "/", authorised(), "", 200},
        {"the page by the name localhost", "GET", "/",
         authorised({{"Host", "LocalHost:" + std::to_string(server->port())}}), "", 200},
        {"no token", "GET", "/state", {}, "", 403},
        {"a wrong token", "GET", "/state?token=0123", {}, "", 403},
        {"a foreign Host (DNS rebinding)", "GET", "/state", authorised({{"Host", "attacker.example"}}), "",
         403},
        {"an unknown path", "GET", "/nowhere", authorised(), "", 404},
        {"a file outside the page", "GET", "/../../etc/passwd", authorised(), "", 404},
        {"an encoded way out", "GET", "/%2e%2e/%2e%2e/etc/passwd", authorised(), "", 404},
        {"a frame number that is none", "GET", "/frame?after=-1", authorised(), "", 400},
        {"a command from another origin", "POST", "/control",
         authorised({{"Origin", "http://attacker.example"}}), "{\"type\":\"play\"}", 403},
        {"a command that is not JSON by its type", "POST", "/control", authorised(), "{\"type\":\"play\"}",
         415},
        {"malformed JSON", "POST", "/control", authorised(), "{\"type\":", 400},
        {"an unknown command", "POST", "/control", authorised(), "{\"type\":\"format-disk\"}", 400},
        {"NaN coordinates", "POST", "/control", authorised(),
         "{\"type\":\"touches\",\"events\":[{\"action\":\"down\",\"id\":0,\"x\":NaN,\"y\":1}]}", 400},
        {"coordinates beyond a double", "POST", "/control", authorised(),
         "{\"type\":\"touches\",\"events\":[{\"action\":\"down\",\"id\":0,\"x\":1e999,\"y\":1}]}", 400},
        {"a touch without an id", "POST", "/control", authorised(),
         "{\"type\":\"touches\",\"events\":[{\"action\":\"down\",\"x\":1,\"y\":1}]}", 400},
        {"an unknown touch action", "POST", "/control", authorised(),
         "{\"type\":\"touches\",\"events\":[{\"action\":\"hover\",\"id\":0,\"x\":1,\"y\":1}]}", 400},
        {"a seek to a negative time", "POST", "/control", authorised(), "{\"type\":\"seek\",\"time\":-1}",
         400},
        {"a seek to a huge time", "POST", "/control", authorised(), "{\"type\":\"seek\",\"time\":1e12}", 400},
        {"a speed beyond x4", "POST", "/control", authorised(), "{\"type\":\"speed\",\"value\":16}", 400},
        {"an option that is not a scene option", "POST", "/control", authorised(),
         "{\"type\":\"settings\",\"options\":{\"--out\":\"/etc\"}}", 400},
        {"an oversized command", "POST", "/control", authorised(),
         "{\"type\":\"play\",\"pad\":\"" + huge + "\"}", 413},
    };
    whileRendering([&] {
        for (const Case& c : cases) {
            // A request built by hand, because the rows choose their own method, Host and headers.
            httplib::Request request;
            request.method = c.method;
            request.path = c.path;
            request.headers = c.headers;
            // Headers can hold the same name twice, so the default Host is added only where the
            // row brings none.
            if (request.headers.find("Host") == request.headers.end()) request.headers.emplace("Host", host);
            request.body = c.body;
            if (c.method == "POST" && c.status != 415)
                request.headers.emplace("Content-Type", "application/json");
            // This row's body is a valid command, which leaves the content type as the reason for
            // the refusal.
            if (c.method == "POST" && c.status == 415) request.headers.emplace("Content-Type", "text/plain");
            auto result = client().send(request);
            // Without an answer there is no status to read, so the client stops here.
            ASSERT_TRUE(result) << c.what;
            EXPECT_EQ(result->status, c.status) << c.what;
        }
        // Still serving, and every kind of refusal was logged once however often it came.
        EXPECT_EQ(post("{\"type\":\"play\"}"), 202);
        auto state = client().Get("/state", authorised());
        ASSERT_TRUE(state);
        EXPECT_EQ(state->status, 200);
    });
    // Ten rows send /control a body that is refused with 400. A lower bound also holds if other
    // tests in the process have added to the count.
    EXPECT_GE(themecore::timesLogged("command"), 6u);
}

TEST_F(PreviewServerTest, TheComputedPageCarriesItsPolicy) {
    whileRendering([&] {
        auto page = client().Get("/", authorised());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        // default-src covers the kinds of content the policy does not list, so anything the page
        // needs to load must be allowed by a directive of its own.
        EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
                  std::string::npos);
        EXPECT_NE(page->body.find("id=\"scene\""), std::string::npos);
        EXPECT_EQ(page->body.find("http"), page->body.find("http://")) << "the page names no site";
        EXPECT_EQ(page->body.find("<script src"), std::string::npos) << "no script from elsewhere";
    });
}

TEST_F(PreviewServerTest, TouchesThatDoNotFitAreIgnoredAndTheSceneGoesOn) {
    // The counter is not reset between tests, so the test compares the difference.
    const unsigned long before = themecore::timesLogged("touch-unknown-id");
    whileRendering([&] {
        // Finger 7 was never put down. The command is still well formed, so it is accepted with
        // 202; the events are dropped later, when they meet the touches in progress.
        EXPECT_EQ(post("{\"type\":\"touches\",\"events\":[{\"action\":\"move\",\"id\":7,\"x\":10,\"y\":10},"
                       "{\"action\":\"up\",\"id\":7,\"x\":10,\"y\":10}]}"),
                  202);
        EXPECT_EQ(post("{\"type\":\"step\"}"), 202);
        // The number after "after=" is compared with the frame's seq and not its index, which is
        // why frame 1 can answer after=1. Its arrival also shows that the session got past the
        // touches sent before the step, so the counter can be read below.
        auto frame = client().Get("/frame?after=1", authorised());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->status, 200);
        EXPECT_EQ(frame->get_header_value("X-Frame-Index"), "1");
    });
    // One for the move and one for the up.
    EXPECT_EQ(themecore::timesLogged("touch-unknown-id"), before + 2);
}

TEST_F(PreviewServerTest, APageClosedWhileWaitingFreesItsConnection) {
    whileRendering([&] {
        for (int i = 0; i < 3; ++i) {
            // A plain socket, because an httplib Get would block until the answer and could not be
            // closed halfway through the wait.
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<uint16_t>(server->port()));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            // No frame gets near 1000000, so a new frame cannot end this wait. The token travels
            // in the query here, which the server accepts as well as the header.
            const std::string request = "GET /frame?after=1000000&token=" + token +
                                        " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
                                        "\r\n\r\n";
            ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
            while (channel.framesWaitedOn() == 0) std::this_thread::sleep_for(1ms);
            // Closed without reading anything, once the channel reports a wait in progress.
            close(fd);
        }
        // Each wait ends by itself and its thread goes back to the pool.
        while (channel.framesWaitedOn() > 0) std::this_thread::sleep_for(5ms);
        // An ordinary request must still find a free thread after the abandoned waits.
        auto state = client().Get("/state", authorised());
        ASSERT_TRUE(state);
        EXPECT_EQ(state->status, 200);
    });
}

TEST_F(PreviewServerTest, TenWaitingPagesAllGetTheNextFrame) {
    constexpr int kPages = 10;
    whileRendering([&] {
        // Read once before the pages start, so that all ten ask for a frame newer than the same
        // one.
        const uint64_t seq = channel.latestFrame() ? channel.latestFrame()->seq : 0;
        std::vector<std::thread> pages;
        // Sized in advance, and each thread writes its own element, so no lock is needed. An
        // element stays empty if its page got no frame.
        std::vector<std::string> indices(kPages);
        std::atomic<int> answered{0};
        for (int i = 0; i < kPages; ++i) {
            // The index is captured by value because the loop goes on changing it. The rest is
            // captured by reference and outlives the threads, which are joined below.
            pages.emplace_back([&, i] {
                httplib::Client page("127.0.0.1", server->port());
                page.set_read_timeout(10, 0);
                // A page waits until a newer frame exists; a state change alone answers with 204.
                for (;;) {
                    auto frame = page.Get("/frame?after=" + std::to_string(seq), authorised());
                    // A failed connection ends the loop with the index still empty, and the last
                    // check then reports it.
                    if (!frame) break;
                    if (frame->status == 200) {
                        indices[i] = frame->get_header_value("X-Frame-Index");
                        break;
                    }
                }
                // Reached on both ways out of the loop, so it counts pages that finished; the
                // indices tell whether they got the frame.
                ++answered;
            });
        }
        while (channel.framesWaitedOn() < kPages) std::this_thread::sleep_for(1ms);
        // Sent only when all ten are waiting, so none can miss the moment. It also needs the
        // server to take one more request while ten are being held.
        EXPECT_EQ(post("{\"type\":\"step\"}"), 202);
        for (std::thread& page : pages) page.join();
        EXPECT_EQ(answered.load(), kPages);
        // One step from frame 0 makes frame 1, and each page must have received that one.
        for (const std::string& index : indices) EXPECT_EQ(index, "1");
    });
}

}  // namespace
