/*
 * Keeps observations in one list and delivers a named post to the matching live ones in the order
 * they were added. Removal only marks an entry dead, and compact() erases the marked ones once no
 * post is running. Posts can therefore nest, and handlers can add or remove entries, while the
 * indexes of the running loops stay valid. Nothing here locks.
 */
#include "engine/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed: nodes may remove their observations during static destruction.
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(void* target, const std::string& name, Handler handler, Ref* sender) {
    // The sender plays no part in the duplicate check, so the same pair with another sender is
    // dropped too. Dead entries don't count: a pair removed during a post can be added again at
    // once.
    if (!target || !handler || hasObserver(target, name)) return;
    observers_.push_back(Observer{target, name, std::move(handler), sender, false});
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    for (Observer& observer : observers_) {
        if (!observer.dead && observer.target == target && observer.name == name) {
            observer.dead = true;
            hasDead_ = true;
        }
    }
    compact();
}

std::size_t NotificationCenter::removeAllObservers(void* target) {
    std::size_t removed = 0;
    for (Observer& observer : observers_) {
        if (!observer.dead && observer.target == target) {
            observer.dead = true;
            hasDead_ = true;
            ++removed;
        }
    }
    compact();
    return removed;
}

bool NotificationCenter::hasObserver(void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const Observer& observer) {
        return !observer.dead && observer.target == target && observer.name == name;
    });
}

std::size_t NotificationCenter::observerCount() const {
    return static_cast<std::size_t>(std::count_if(observers_.begin(), observers_.end(),
                                                  [](const Observer& observer) { return !observer.dead; }));
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++postDepth_;
    // Observers added by a handler join from the next post; entries never move while posting.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked at each step, since an earlier handler of this same post may have removed the
        // entry.
        if (observers_[i].dead || observers_[i].name != name) continue;
        // A null sender accepts any object, while a set one doesn't match a post without an
        // object.
        if (observers_[i].sender && observers_[i].sender != object) continue;
        // The handler may add observers (reallocating the vector): call a copy.
        Handler handler = observers_[i].handler;
        handler(object);
    }
    --postDepth_;
    // Takes effect only in the outermost post: if a handler posts again, the depth goes 1, 2, 1
    // and the inner call erases nothing.
    compact();
}

void NotificationCenter::reset() {
    for (Observer& observer : observers_) observer.dead = true;
    hasDead_ = true;
    compact();
}

void NotificationCenter::compact() {
    if (postDepth_ > 0 || !hasDead_) return;
    hasDead_ = false;
    std::erase_if(observers_, [](const Observer& observer) { return observer.dead; });
}

}  // namespace eng
