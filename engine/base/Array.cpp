/*
 * Edits the list leniently: null objects and removals outside the range are ignored. Lookup
 * compares pointers, not contents, and removal by object goes through it.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace eng {

Array* Array::create() { return static_cast<Array*>((new Array())->autorelease()); }

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* array = create();
    array->reserve(capacity);
    return array;
}

std::size_t Array::indexOfObject(const Ref* object) const {
    auto found = std::find_if(objects_.begin(), objects_.end(), [&](const RefPtr<Ref>& held) { return held.get() == object; });
    // A failed search ends at end(), which gives the element count; removeObject takes that as not
    // found.
    return static_cast<std::size_t>(found - objects_.begin());
}

void Array::addObject(Ref* object) {
    if (object) objects_.emplace_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    // An index past the end appends: 9 in a list of 3 becomes 3.
    index = std::min(index, objects_.size());
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Ref>(object));
}

void Array::removeObject(const Ref* object) {
    std::size_t index = indexOfObject(object);
    // Only the first occurrence goes; an object added twice stays once.
    if (index < objects_.size()) removeObjectAtIndex(index);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index < objects_.size()) objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeLastObject() {
    if (!objects_.empty()) objects_.pop_back();
}

}  // namespace eng
