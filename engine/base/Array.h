/*
 * Wraps a vector of RefPtr, so an object stays retained for as long as it has an entry, once per
 * entry if added repeatedly. Reads outside the range give null instead of failing.
 */
#pragma once
// An ordered list of retained engine objects.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace eng {

class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);

    std::size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    // The pointer is lent: a caller that needs the object after its entry is removed must retain
    // it.
    Ref* objectAtIndex(std::size_t index) const { return index < objects_.size() ? objects_[index].get() : nullptr; }
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back().get(); }
    // Index of the object, or count() when it is not held.
    std::size_t indexOfObject(const Ref* object) const;
    // Scans the list from the front, so the cost grows with its length.
    bool containsObject(const Ref* object) const { return indexOfObject(object) != objects_.size(); }

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    void removeObject(const Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    void removeAllObjects() { objects_.clear(); }
    void reserve(std::size_t capacity) { objects_.reserve(capacity); }

    using Storage = std::vector<RefPtr<Ref>>;
    // Iterators follow the vector's rules: adding or removing objects while looping may invalidate
    // them.
    Storage::const_iterator begin() const { return objects_.begin(); }
    Storage::const_iterator end() const { return objects_.end(); }

private:
    Array() = default;
    Storage objects_;
};

}  // namespace eng
