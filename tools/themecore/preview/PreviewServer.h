#pragma once
// The preview's HTTP side, on 127.0.0.1 only: the compiled-in page, the frames (a page asks
// for the first frame newer than the one it has, and the request waits for it), the page's
// state, the recorded touches, and the page's commands. Every request needs the random token
// of the printed URL and a Host naming this server (no DNS rebinding); a command must come from
// this server's own origin as JSON. What is malformed is refused with a 4xx and logged once.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace themecore {

class PreviewChannel;

class PreviewServer {
  public:
    // Ten pages each waiting for a frame, and their commands and state requests besides (a
    // connection holds a thread while the browser keeps it open).
    static constexpr int kThreads = 32;
    static constexpr int kMaxFrameWaits = 20;
    static constexpr std::size_t kMaxRequestBytes = 64 * 1024;

    PreviewServer(PreviewChannel& channel, std::string token);
    ~PreviewServer();
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // Binds 127.0.0.1:port (0: a free port) and serves on threads of its own; false with why.
    bool start(int port, std::string& why);
    void stop();
    int port() const { return port_; }
    std::string url() const;

    // 32 hexadecimal digits from the system's random source; "" when it cannot be read.
    static std::string randomToken();

  private:
    void route();

    PreviewChannel& channel_;
    std::string token_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace themecore
