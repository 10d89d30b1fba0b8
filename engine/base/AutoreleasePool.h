#pragma once
// Holds the creator's reference of autoreleased objects until the end of the frame.
// The director drains the current pool once per main-loop step; the storage is kept,
// so a steady frame allocates nothing here.
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool of this thread; a process-wide pool exists from first use.
    static AutoreleasePool& current();

    void addObject(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
    AutoreleasePool* outer_ = nullptr;
};

}  // namespace eng
