/*
 * Builds a tree of engine values from property list XML in one pass over parser events. A stack
 * holds the containers still open; scalar text is collected between its start and end tags,
 * converted, and stored in the innermost container or as the root. The first structural error is
 * kept and turns later events into no-ops, so finish returns either a complete tree or null. The
 * public functions wrap this with logging, hand the root to the autorelease pool and, where asked,
 * require it to be a dictionary.
 */
#include "engine/particles/PropertyList.h"

#include "engine/SAXParser.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace eng {

namespace {

constexpr const char* kTag = "PropertyList";

enum class Scalar { None, Key, String, Integer, Real, True, False };

Scalar scalarFor(std::string_view name) {
    if (name == "key") return Scalar::Key;
    if (name == "string" || name == "date" || name == "data") return Scalar::String;
    if (name == "integer") return Scalar::Integer;
    if (name == "real") return Scalar::Real;
    if (name == "true") return Scalar::True;
    if (name == "false") return Scalar::False;
    return Scalar::None;
}

// Returns a view into the argument, so it is valid only as long as that text. Text of nothing but
// whitespace gives an empty view, which the number readers reject.
std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

class Builder : public SAXDelegate {
  public:
    void startElement(std::string_view name, const Attributes&) override {
        if (!error_.empty()) return;
        // Scalars hold text only. Refusing nested elements here also means that an end tag met
        // while inScalar_ is set belongs to that scalar.
        if (inScalar_ != Scalar::None) return fail("element <" + std::string(name) + "> inside a value");
        if (name == "plist") {
            if (!stack_.empty() || root_) return fail("misplaced <plist>");
            return;
        }
        if (name == "dict" || name == "array") {
            // Checked before the push, so 64 containers may be open at once and the 65th fails.
            // The <plist> element is not counted.
            if (stack_.size() >= static_cast<std::size_t>(PropertyList::kMaxDepth))
                return fail("nesting deeper than " + std::to_string(PropertyList::kMaxDepth));
            // Checks the place for the container now, although it is stored only at its end tag.
            // The parent's key stays pending until then.
            if (!canTakeValue()) return;
            Frame frame;
            if (name == "dict")
                frame.dictionary = Dictionary::create();
            else
                frame.array = Array::create();
            stack_.push_back(std::move(frame));
            return;
        }
        Scalar scalar = scalarFor(name);
        if (scalar == Scalar::None) return fail("unknown element <" + std::string(name) + ">");
        if (scalar == Scalar::Key) {
            if (stack_.empty() || !stack_.back().dictionary) return fail("<key> outside a dictionary");
            // A pending key has not received its value yet; a second one would overwrite it and
            // lose the first.
            if (stack_.back().hasKey) return fail("two keys in a row");
        } else if (!canTakeValue()) {
            return;
        }
        inScalar_ = scalar;
        // Text from the previous scalar must go, because textHandler only appends.
        text_.clear();
    }

    void endElement(std::string_view name) override {
        if (!error_.empty()) return;
        if (name == "plist") return;
        if (name == "dict" || name == "array") {
            if (stack_.empty()) return fail("unbalanced </" + std::string(name) + ">");
            // The frame is popped first so that store sees the parent on top. For
            // <dict><key>a</key><array/></dict>, the end of the array puts it into the dictionary
            // under "a". The local frame keeps the container referenced until the parent or root_
            // has taken it.
            Frame frame = std::move(stack_.back());
            stack_.pop_back();
            if (frame.hasKey) return fail("key \"" + frame.key + "\" without a value");
            Ref* container = frame.dictionary ? static_cast<Ref*>(frame.dictionary.get()) : frame.array.get();
            return store(container);
        }
        Scalar scalar = inScalar_;
        inScalar_ = Scalar::None;
        switch (scalar) {
            case Scalar::None:
                return;
            case Scalar::Key:
                // The stack cannot be empty here: a key is accepted only inside a dictionary, and
                // no container can open or close before the key ends.
                stack_.back().key = text_;
                stack_.back().hasKey = true;
                return;
            case Scalar::String:
                return store(String::create(text_));
            case Scalar::Integer:
                return storeInteger();
            case Scalar::Real:
                return storeReal();
            case Scalar::True:
                return store(Bool::create(true));
            case Scalar::False:
                return store(Bool::create(false));
        }
    }

    void textHandler(std::string_view text) override {
        // Appending joins text that arrives in several pieces. Whitespace between elements is
        // dropped because no scalar is open there.
        if (error_.empty() && inScalar_ != Scalar::None) text_.append(text);
    }

    // Call once parsing has ended. The pointer is borrowed from root_, so the caller must take its
    // own reference before the builder is destroyed.
    Ref* finish() {
        if (error_.empty() && !stack_.empty()) fail("unclosed container");
        if (error_.empty() && !root_) fail("no value");
        return error_.empty() ? root_.get() : nullptr;
    }
    const std::string& error() const { return error_; }

  private:
    struct Frame {
        RefPtr<Dictionary> dictionary;
        RefPtr<Array> array;
        std::string key;
        bool hasKey = false;
    };

    void fail(std::string why) {
        // Later errors are often consequences of the first, so only the first is kept for the log.
        if (error_.empty()) error_ = std::move(why);
    }

    // A value may go into an array, after a key in a dictionary, or be the one root.
    bool canTakeValue() {
        if (stack_.empty()) {
            if (root_) fail("more than one root value");
        } else if (stack_.back().dictionary && !stack_.back().hasKey) {
            fail("value without a key");
        }
        return error_.empty();
    }

    void store(Ref* value) {
        if (stack_.empty()) {
            root_ = value;
            return;
        }
        Frame& parent = stack_.back();
        if (parent.dictionary) {
            parent.dictionary->setObject(value, parent.key);
            // Uses up the key, so the next value needs a new one.
            parent.hasKey = false;
        } else {
            parent.array->addObject(value);
        }
    }

    void storeInteger() {
        // Copied into a string because strtoll needs a terminating zero, which a view does not
        // promise.
        std::string text(trimmed(text_));
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(text.c_str(), &end, 10);
        // Fails only when no number could be read at the start, as with "" or "abc".
        if (text.empty() || end == text.c_str()) return fail("bad <integer> \"" + text + "\"");
        // Out-of-range values saturate; they are refused later by whoever needs a sane range.
        if (value > INT_MAX) value = INT_MAX;
        // Together with the line above, this clamps before the narrowing cast: 3000000000 is
        // stored as 2147483647 instead of wrapping to a negative value.
        if (value < INT_MIN) value = INT_MIN;
        store(Integer::create(static_cast<int>(value)));
    }

    void storeReal() {
        std::string text(trimmed(text_));
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) return fail("bad <real> \"" + text + "\"");
        store(Float::create(value));
    }

    std::vector<Frame> stack_;
    RefPtr<Ref> root_;
    Scalar inScalar_ = Scalar::None;
    std::string text_;
    std::string error_;
};

}  // namespace

Ref* PropertyList::parseBuffer(std::string_view xml, const std::string& nameForLog) {
    Builder builder;
    SAXParser parser(&builder);
    // Structural errors in the builder do not stop the parser, so a text that is also malformed
    // XML is reported as malformed.
    if (!parser.parseBuffer(xml)) {
        ENG_LOG_ERROR(kTag, "%s: malformed XML at line %lu: %s", nameForLog.c_str(), parser.errorLine(),
                      parser.errorText().c_str());
        return nullptr;
    }
    Ref* root = builder.finish();
    if (!root) {
        ENG_LOG_ERROR(kTag, "%s: not a property list: %s", nameForLog.c_str(), builder.error().c_str());
        return nullptr;
    }
    // The builder's reference goes away with it; the autorelease pool keeps the root alive.
    root->retain();
    root->autorelease();
    return root;
}

Dictionary* PropertyList::dictionaryWithBuffer(std::string_view xml, const std::string& nameForLog) {
    Ref* root = parseBuffer(xml, nameForLog);
    if (!root) return nullptr;
    auto* dictionary = dynamic_cast<Dictionary*>(root);
    if (!dictionary) ENG_LOG_ERROR(kTag, "%s: the root is not a dictionary", nameForLog.c_str());
    // Null when the cast failed; the rejected root is left to the autorelease pool.
    return dictionary;
}

Dictionary* PropertyList::dictionaryWithContentsOfFile(const std::string& path) {
    std::string contents;
    if (!FileUtils::getInstance().readFile(path, contents, kMaxFileBytes)) return nullptr;
    return dictionaryWithBuffer(contents, path);
}

}  // namespace eng
