/*
 * Stores the entries in a vector that sets the iteration order, while two hash maps lead from a
 * key to its position there. An entry has its key in exactly one of the maps, chosen by
 * integerKey, so the integer 7 and the text "7" are different keys. Any change to the positions
 * must be carried into the maps.
 */
#include "engine/base/Dictionary.h"

#include "engine/base/Value.h"

namespace eng {

Dictionary* Dictionary::create() { return static_cast<Dictionary*>((new Dictionary())->autorelease()); }

void Dictionary::setObject(Ref* value, std::string_view key) {
    // Setting null removes the key, so the methods here store no null values.
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    std::string textKey(key);
    auto found = textIndex_.find(textKey);
    if (found != textIndex_.end()) {
        entries_[found->second].value = value;
        return;
    }
    // The index is written before the push, while size() is still the new entry's position, and
    // before textKey is moved away.
    textIndex_.emplace(textKey, entries_.size());
    entries_.push_back(Entry{false, std::move(textKey), 0, RefPtr<Ref>(value)});
}

void Dictionary::setObject(Ref* value, long long key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    auto found = intIndex_.find(key);
    if (found != intIndex_.end()) {
        entries_[found->second].value = value;
        return;
    }
    intIndex_.emplace(key, entries_.size());
    entries_.push_back(Entry{true, {}, key, RefPtr<Ref>(value)});
}

Ref* Dictionary::objectForKey(std::string_view key) const {
    auto found = textIndex_.find(std::string(key));
    return found == textIndex_.end() ? nullptr : entries_[found->second].value.get();
}

Ref* Dictionary::objectForKey(long long key) const {
    auto found = intIndex_.find(key);
    return found == intIndex_.end() ? nullptr : entries_[found->second].value.get();
}

const std::string& Dictionary::stringForKey(std::string_view key) const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kEmpty;
    auto* text = dynamic_cast<String*>(objectForKey(key));
    return text ? text->getString() : kEmpty;
}

void Dictionary::removeObjectForKey(std::string_view key) {
    auto found = textIndex_.find(std::string(key));
    if (found == textIndex_.end()) return;
    // Copied out first, because erasing the map record invalidates found.
    std::size_t position = found->second;
    textIndex_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    reindexFrom(position);
}

void Dictionary::removeObjectForKey(long long key) {
    auto found = intIndex_.find(key);
    if (found == intIndex_.end()) return;
    std::size_t position = found->second;
    intIndex_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    reindexFrom(position);
}

void Dictionary::removeAllObjects() {
    entries_.clear();
    textIndex_.clear();
    intIndex_.clear();
}

std::vector<std::string> Dictionary::allTextKeys() const {
    std::vector<std::string> keys;
    for (const Entry& entry : entries_)
        if (!entry.integerKey) keys.push_back(entry.textKey);
    return keys;
}

void Dictionary::reindexFrom(std::size_t position) {
    // Entries behind a removed one have moved down by one. After position 1 of four is removed,
    // old positions 2 and 3 are recorded as 1 and 2; removing the last entry leaves nothing to do.
    for (std::size_t i = position; i < entries_.size(); ++i) {
        if (entries_[i].integerKey)
            intIndex_[entries_[i].intKey] = i;
        else
            textIndex_[entries_[i].textKey] = i;
    }
}

}  // namespace eng
