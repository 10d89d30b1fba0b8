/*
 * Serves the preview page over HTTP on the loopback address and turns its requests into calls on
 * the channel. Each request first passes the pre-routing handler, which checks Host and token, and
 * for methods other than GET and HEAD also Origin and content type. The GET routes read frames,
 * state and the touch script from the channel; a POST body is parsed into a command and queued.
 * start binds the port and then listens on a thread of its own, which stop ends and joins.
 */
#include "tools/themecore/preview/PreviewServer.h"

#include "tools/themecore/preview/PreviewChannel.h"
#include "tools/themecore/preview/PreviewLog.h"
#include "tools/themecore/preview/PreviewPage.h"
#include "tools/themecore/preview/PreviewSession.h"
#include "tools/themecore/preview/PreviewTimeline.h"

#include <httplib.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace themecore {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Sixteen bytes make a token of 32 hex digits.
constexpr int kTokenBytes = 16;
// The longest a /frame request stays in its handler without news; it is then answered with 204.
constexpr auto kFrameWait = std::chrono::seconds(1);
// An idle connection that is kept alive holds a thread of the pool, so it is let go soon.
constexpr time_t kKeepAliveSeconds = 2;
// This limit and the one on touch ids are also written out in the messages of readTouches; change
// them together.
constexpr std::size_t kMaxTouchesPerCommand = 512;
constexpr int kMaxTouchId = 1000;
constexpr std::size_t kMaxOptionLength = 64;
// Answers the page never caches, and never shows to another site.
const httplib::Headers kPrivateHeaders = {
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "no-referrer"},
    {"Cross-Origin-Resource-Policy", "same-origin"},
};
// The page runs its own inline script and style and talks to this server only.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src blob:; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

bool sameText(const std::string& a, const std::string& b) {
    // Compared in full whatever differs first, so that the time taken tells nothing of the token.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    // Differing bits pile up in `difference` without an early exit. Unequal lengths have already
    // set it to 1, so "ab" against "abc" fails although the bytes compared agree. Where b is
    // shorter, 0 stands in for its missing bytes.
    for (std::size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ (i < b.size() ? b[i] : 0);
    return difference == 0;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char can hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// `kind` groups refusals for the log, which writes the first of each; the client gets status and
// reason every time.
void refuse(httplib::Response& response, int status, const std::string& kind, const std::string& why) {
    logOnce(kind, "refused a request: " + why);
    response.status = status;
    std::string body = "{\"error\":\"";
    // A quote or backslash would break the JSON string, so it goes out as an apostrophe: "type"
    // becomes 'type'.
    for (char c : why) body += (c == '"' || c == '\\') ? '\'' : c;
    body += "\"}";
    response.set_content(body, "application/json");
}

// Stops at the first bad event. Events before it are then already in `command`, so the caller must
// drop the command on false. An empty array is accepted and adds nothing.
bool readTouches(const rapidjson::Value& list, PreviewCommand& command, std::string& why) {
    if (!list.IsArray() || list.Size() > kMaxTouchesPerCommand) {
        why = "touches: expected an array of at most 512 events";
        return false;
    }
    for (const rapidjson::Value& item : list.GetArray()) {
        // The order matters: RapidJSON asserts when a missing member or one of another type is
        // read, so presence and type are tested first. IsInt turns down an id such as 1.5.
        if (!item.IsObject() || !item.HasMember("action") || !item["action"].IsString() ||
            !item.HasMember("id") || !item["id"].IsInt() || !item.HasMember("x") || !item["x"].IsNumber() ||
            !item.HasMember("y") || !item["y"].IsNumber()) {
            why = "touches: each event needs action, id, x and y";
            return false;
        }
        PreviewTouch touch;
        const bool known = eng::TouchScript::actionFromName(item["action"].GetString(), touch.action);
        touch.id = item["id"].GetInt();
        const double x = item["x"].GetDouble(), y = item["y"].GetDouble();
        if (!known || touch.id < 0 || touch.id > kMaxTouchId || !std::isfinite(x) || !std::isfinite(y)) {
            why = "touches: an action of down, move, up or cancel, an id from 0 to 1000, finite x and y";
            return false;
        }
        touch.position = {static_cast<float>(x), static_cast<float>(y)};
        command.touches.push_back(touch);
    }
    return true;
}

// Both ends of the range are allowed, and `value` is written only on success.
bool readNumber(const rapidjson::Document& document, const char* key, double low, double high, double& value,
                std::string& why) {
    if (!document.HasMember(key) || !document[key].IsNumber() || !std::isfinite(document[key].GetDouble()) ||
        document[key].GetDouble() < low || document[key].GetDouble() > high) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: expected a number from %g to %g", key, low, high);
        why = text;
        return false;
    }
    value = document[key].GetDouble();
    return true;
}

// The command a body asks for, checked for its form.
bool readCommand(const std::string& body, PreviewCommand& command, std::string& why) {
    rapidjson::Document document;
    document.Parse(body.c_str(), body.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("type") ||
        !document["type"].IsString()) {
        why = "expected a JSON object with a \"type\"";
        return false;
    }
    const std::string type = document["type"].GetString();
    using Kind = PreviewCommand::Kind;
    if (type == "touches") {
        command.kind = Kind::Touches;
        // The comma expression sets the reason and yields false, so a missing list fails like a
        // bad one.
        return document.HasMember("events") ? readTouches(document["events"], command, why)
                                            : (why = "touches: no events", false);
    }
    // These four carry no value; other members of the object are ignored.
    if (type == "play" || type == "pause" || type == "step" || type == "stop") {
        command.kind = type == "play"    ? Kind::Play
                       : type == "pause" ? Kind::Pause
                       : type == "step"  ? Kind::Step
                                         : Kind::Stop;
        return true;
    }
    if (type == "seek") {
        command.kind = Kind::Seek;
        return readNumber(document, "time", 0, PreviewTimeline::kMaxSeekSeconds, command.value, why);
    }
    if (type == "speed") {
        command.kind = Kind::Speed;
        return readNumber(document, "value", PreviewSession::kMinSpeed, PreviewSession::kMaxSpeed,
                          command.value, why);
    }
    if (type == "record") {
        command.kind = Kind::Record;
        if (!document.HasMember("on") || !document["on"].IsBool()) {
            why = "record: expected \"on\": true or false";
            return false;
        }
        // The flag travels in the numeric field that seek and speed use as well.
        command.value = document["on"].GetBool() ? 1 : 0;
        return true;
    }
    if (type == "settings") {
        command.kind = Kind::Settings;
        if (!document.HasMember("options") || !document["options"].IsObject()) {
            why = "settings: expected \"options\": {name: value}";
            return false;
        }
        const rapidjson::Value& options = document["options"];
        // Looked up by name: only these four, each a short text, and nothing besides.
        for (const char* name : PreviewTimeline::kSceneOptions) {
            // An absent option is no error, so a page may send just those it changes.
            if (!options.HasMember(name)) continue;
            const rapidjson::Value& value = options[name];
            if (!value.IsString() || value.GetStringLength() > kMaxOptionLength) {
                why = std::string("settings: ") + name + " is a short text";
                return false;
            }
            command.options.emplace_back(name, value.GetString());
        }
        // Any member not taken above makes the counts differ: {"--size": "a", "--other": "b"} has
        // two members but gave one option. A name given twice is refused the same way.
        if (options.MemberCount() != command.options.size()) {
            why = "settings: the options are --size, --lock-type, --time and --battery";
            return false;
        }
        return true;
    }
    // The client's text is cut to 64 bytes, because it goes into both the log line and the answer.
    why = "unknown type '" + type.substr(0, kMaxOptionLength) + "'";
    return false;
}

// The frame's data goes into headers so that the body is the bare image. X-Frame-Seq is the number
// a page sends back as `after` to get a newer frame.
void sendFrame(httplib::Response& response, const PreviewFrame& frame) {
    response.set_header("X-Frame-Seq", std::to_string(frame.seq));
    response.set_header("X-Frame-Index", std::to_string(frame.index));
    char time[32];
    // Six decimals: one thirtieth of a second is sent as 0.033333.
    std::snprintf(time, sizeof time, "%.6f", frame.time);
    response.set_header("X-Frame-Time", time);
    response.set_header("X-Frame-Generation", std::to_string(frame.generation));
    response.set_header("X-Frame-Size", std::to_string(frame.width) + "x" + std::to_string(frame.height));
    response.set_content(reinterpret_cast<const char*>(frame.bytes.data()), frame.bytes.size(),
                         frame.lossless ? "image/png" : "image/jpeg");
}

}  // namespace

PreviewServer::PreviewServer(PreviewChannel& channel, std::string token)
    : channel_(channel), token_(std::move(token)), server_(std::make_unique<httplib::Server>()) {}

// A std::thread destroyed while still joinable ends the whole program, so stop must run first.
PreviewServer::~PreviewServer() {
    stop();
}

// Returns an empty string when the random bytes cannot be read in full; start refuses to run with
// one.
std::string PreviewServer::randomToken() {
    unsigned char bytes[kTokenBytes];
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return {};
    std::string token;
    char hex[3];
    for (unsigned char byte : bytes) {
        // Two digits with a leading zero, so 10 becomes "0a" and the length never varies.
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

// Meaningful only after start has set the port. The token is in the query because a browser
// opening a URL cannot add a header of its own.
std::string PreviewServer::url() const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(port_) + "/?token=" + token_;
}

bool PreviewServer::start(int port, std::string& why) {
    // An empty token would equal the one of a request that sends none, and the token check would
    // pass everybody.
    if (token_.empty()) {
        why = "no random token could be made";
        return false;
    }
    // The library calls this when it begins to listen and owns the pool it gets.
    server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server_->set_keep_alive_timeout(kKeepAliveSeconds);
    server_->set_payload_max_length(kMaxRequestBytes);
    server_->set_tcp_nodelay(true);
    server_->set_default_headers(kPrivateHeaders);
    route();
    // For port 0 the system picks a free port and the call returns its number, or a negative one
    // on failure.
    if (port == 0) {
        port_ = server_->bind_to_any_port(kLoopback);
    } else if (server_->bind_to_port(kLoopback, port)) {
        port_ = port;
    } else {
        port_ = -1;
    }
    if (port_ <= 0) {
        why = "cannot listen on " + std::string(kLoopback) + ":" + std::to_string(port) +
              " (in use, or not allowed)";
        return false;
    }
    // Binding was done on the caller's thread, so a failure could be returned and url() already
    // holds the real port; only the accepting of connections moves to the new thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return true;
}

void PreviewServer::stop() {
    // Makes a second call harmless, such as the destructor's after an explicit stop, and covers a
    // server that never started.
    if (!thread_.joinable()) return;
    // Closed first: a handler inside waitFrame returns at once, where the join below would
    // otherwise have to wait out its time.
    channel_.close();
    server_->stop();
    thread_.join();
}

void PreviewServer::route() {
    server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        using Handled = httplib::Server::HandlerResponse;
        // Built for each request because route() runs before the port is bound, when a free port
        // chosen by the system is not yet known.
        const std::string suffix = ":" + std::to_string(port_);
        // A page of another site that found its way here through a name it controls (DNS
        // rebinding) still names that site in Host.
        const std::string host = request.get_header_value("Host");
        if (!sameText(host, kLoopback + suffix) && !equalsIgnoringCase(host, "localhost" + suffix)) {
            refuse(response, 403, "host", "the Host header names another server");
            return Handled::Handled;
        }
        std::string token = request.get_header_value("X-Preview-Token");
        // The query serves requests that carry no header of the page's own, such as the first load
        // of the URL.
        if (token.empty()) token = request.get_param_value("token");
        if (!sameText(token, token_)) {
            refuse(response, 403, "token", "the token is missing or wrong");
            return Handled::Handled;
        }
        if (request.method != "GET" && request.method != "HEAD") {
            const std::string origin = request.get_header_value("Origin");
            // Browsers name the sending page's origin with a POST. A missing Origin is let
            // through, as programs other than browsers often send none; the token is still
            // required of them.
            if (!origin.empty() && !sameText(origin, "http://" + host)) {
                refuse(response, 403, "origin", "a command from another origin");
                return Handled::Handled;
            }
            // Compared as a prefix, so "application/json; charset=utf-8" passes. An HTML form
            // cannot send this type, and a script of another origin needs the server's consent in
            // a preflight request first.
            if (request.get_header_value("Content-Type").rfind("application/json", 0) != 0) {
                refuse(response, 415, "content-type", "a command is sent as application/json");
                return Handled::Handled;
            }
        }
        return Handled::Unhandled;
    });
    server_->Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Security-Policy", kPagePolicy);
        const std::string_view page = previewPage();
        response.set_content(page.data(), page.size(), "text/html; charset=utf-8");
    });
    server_->Get("/frame", [this](const httplib::Request& request, httplib::Response& response) {
        // Without `after` any published frame is new enough, since their numbers start at 1.
        uint64_t after = 0;
        const std::string text = request.get_param_value("after");
        if (!text.empty()) {
            char* end = nullptr;
            after = std::strtoull(text.c_str(), &end, 10);
            // "12x" leaves `end` at the x and is refused. The sign is tested apart because
            // strtoull accepts "-1" and wraps it round to the largest value, which no frame would
            // exceed.
            if (*end != '\0' || text[0] == '-')
                return refuse(response, 400, "frame-after", "after: a frame number");
        }
        // Each waiting request occupies a thread of the pool, so their number is limited and the
        // page is told to retry after a second.
        if (channel_.framesWaitedOn() >= kMaxFrameWaits) {
            response.set_header("Retry-After", "1");
            return refuse(response, 503, "frame-busy", "too many pages waiting for frames");
        }
        std::shared_ptr<const PreviewFrame> frame = channel_.waitFrame(after, kFrameWait);
        // Read after the wait and sent with a 204 too, so a page whose wait was ended by a new
        // state sees the version change and can fetch /state.
        response.set_header("X-State-Version", std::to_string(channel_.stateVersion()));
        if (frame) {
            sendFrame(response, *frame);
        } else {
            // No newer frame: the wait ran out, the state changed or the channel closed.
            response.status = 204;
        }
    });
    server_->Get("/state", [this](const httplib::Request&, httplib::Response& response) {
        uint64_t version = 0;
        // Text and version come from one locked call, so they belong together; a separate
        // stateVersion() could already be one ahead.
        const std::string state = channel_.state(&version);
        response.set_header("X-State-Version", std::to_string(version));
        response.set_content(state, "application/json");
    });
    server_->Get("/touches", [this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Disposition", "attachment; filename=\"touches.txt\"");
        response.set_content(channel_.touchScript(), "text/plain; charset=utf-8");
    });
    server_->Post("/control", [this](const httplib::Request& request, httplib::Response& response) {
        PreviewCommand command;
        std::string why;
        // A refused body never reaches the queue, so what readCommand had filled in is dropped
        // here.
        if (!readCommand(request.body, command, why)) return refuse(response, 400, "command", why);
        channel_.post(std::move(command));
        // 202 says that the command is queued, not done; its effect shows in later frames and
        // state.
        response.status = 202;
        response.set_content("{}", "application/json");
    });
}

}  // namespace themecore
