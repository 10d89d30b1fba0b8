#pragma once
// A map from text or integer keys to retained engine objects that iterates in insertion
// order. Setting an existing key replaces its value in place (its position is kept).
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

class Dictionary : public Ref {
public:
    struct Entry {
        bool integerKey = false;
        std::string textKey;
        long long intKey = 0;
        RefPtr<Ref> value;
    };

    static Dictionary* create();

    void setObject(Ref* value, std::string_view key);
    void setObject(Ref* value, long long key);
    Ref* objectForKey(std::string_view key) const;
    Ref* objectForKey(long long key) const;
    // The text of a String value; empty text when the key is missing or holds something else.
    const std::string& stringForKey(std::string_view key) const;
    void removeObjectForKey(std::string_view key);
    void removeObjectForKey(long long key);
    void removeAllObjects();

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<std::string> allTextKeys() const;
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    Dictionary() = default;
    void reindexFrom(std::size_t position);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> textIndex_;
    std::unordered_map<long long, std::size_t> intIndex_;
};

}  // namespace eng
