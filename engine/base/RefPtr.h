/*
 * Keeps a shared object alive by calling its own retain() and release(), so it fits a type that
 * has both. Moves hand the reference over without touching the count, and a null pointer holds
 * none.
 */
#pragma once
// An owning pointer to a Ref: retains on copy and assignment, releases on reset and destruction.
#include <cstddef>
#include <utility>

namespace eng {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference of its own: a new object then counts 2, and its creator must still release
    // or autorelease it.
    RefPtr(T* object) : object_(object) {
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* previous = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (previous) previous->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        // Retaining first keeps the object alive when it is already the one held, with a count of
        // 1.
        if (object) object->retain();
        T* previous = std::exchange(object_, object);
        if (previous) previous->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

}  // namespace eng
