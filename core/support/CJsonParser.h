#pragma once
// Reads a JSON text held in memory and answers typed lookups of the root object's members,
// each with the caller's default for a missing member or one of another type. Elements of an
// array member are reached through CJsonArrayItem, which answers the same lookups.
#include "engine/base/Ref.h"

#include "rapidjson/fwd.h"

#include <memory>

class CJsonArrayItem;

class CJsonParser : public eng::Ref {
  public:
    // Null for a null or empty text and for a text that does not parse; autoreleased otherwise.
    static CJsonParser* create(const char* text);

    // Parses the whole text (strict JSON, root object or array); false on null, empty or bad text.
    bool parser(const char* text);

    int getItemIntValue(const char* name, int defaultValue) const;
    // Members written with a fraction or an exponent; one written as an integer gives the default.
    double getItemFloatValue(const char* name, double defaultValue) const;
    // Owned by the document; null when the member is missing or not a string.
    const char* getItemStringValue(const char* name) const;
    bool getItemBoolvalue(const char* name, bool defaultValue) const;

    // 0 unless the member is an array; a null or empty name gives 0.
    int getArrayItemCount(const char* name) const;
    // Element index of the array member, autoreleased; null when the array is missing or empty
    // or the index is outside it.
    CJsonArrayItem* getSubItemFromArray(const char* name, int index);

    ~CJsonParser() override;

  private:
    CJsonParser();
    std::unique_ptr<rapidjson::Document> m_document;
};
