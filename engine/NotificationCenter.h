#pragma once
// Named broadcasts inside the render thread: observers register a handler for a name (and
// optionally one sender) and hear every post of that name. Observers may add or remove
// themselves, or others, while a post is being delivered.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

class NotificationCenter {
  public:
    using Handler = std::function<void(Ref* object)>;

    // Posted by the host bridge when the application returns to, or leaves, the foreground.
    static constexpr const char* kComeToForeground = "engine.come_to_foreground";
    static constexpr const char* kComeToBackground = "engine.come_to_background";

    static NotificationCenter& getInstance();

    // One observation per target and name: adding the pair again is ignored. With a sender,
    // only posts carrying that object reach the handler.
    void addObserver(void* target, const std::string& name, Handler handler, Ref* sender = nullptr);
    void removeObserver(void* target, const std::string& name);
    // Returns how many observations were removed.
    std::size_t removeAllObservers(void* target);
    bool hasObserver(void* target, const std::string& name) const;
    std::size_t observerCount() const;

    void postNotification(const std::string& name, Ref* object = nullptr);

    // Forgets everything (tests).
    void reset();

  private:
    NotificationCenter() = default;
    struct Observer {
        void* target;
        std::string name;
        Handler handler;
        Ref* sender;
        bool dead;
    };
    void compact();

    std::vector<Observer> observers_;
    int postDepth_ = 0;
    bool hasDead_ = false;
};

}  // namespace eng
