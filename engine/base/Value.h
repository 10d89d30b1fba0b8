#pragma once
// The engine's boxed values: text, integer, float and bool objects that live in Arrays and
// Dictionaries. String converts its text the way theme files expect (leading number, else 0).
#include "engine/base/Ref.h"

#include <string>
#include <string_view>

namespace eng {

class String : public Ref {
public:
    static String* create(std::string_view text);

    const std::string& getString() const { return text_; }
    void setString(std::string_view text) { text_ = text; }
    // Leading number of the text as strtol/strtod read it; 0 when there is none.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "true" (any case) or a non-zero number.
    bool boolValue() const;
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

private:
    explicit String(std::string_view text) : text_(text) {}
    std::string text_;
};

class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

class Float : public Ref {
public:
    static Float* create(double value);
    double getValue() const { return value_; }

private:
    explicit Float(double value) : value_(value) {}
    double value_;
};

class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

}  // namespace eng
