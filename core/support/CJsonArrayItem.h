#pragma once
// One element of an array member of a parsed JSON text. It answers the lookups of CJsonParser
// on its element, which must be an object (any other element gives the defaults). It keeps its
// parser alive, so it stays valid however long the caller holds it.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include "rapidjson/fwd.h"

class CJsonParser;

class CJsonArrayItem : public eng::Ref {
  public:
    // Autoreleased item over value, which lives in owner's document.
    static CJsonArrayItem* create(CJsonParser* owner, const rapidjson::Value* value);

    // An empty name gives the default on an item.
    int getItemIntValue(const char* name, int defaultValue) const;
    double getItemFloatValue(const char* name, double defaultValue) const;
    const char* getItemStringValue(const char* name) const;
    bool getItemBoolvalue(const char* name, bool defaultValue) const;
    int getArrayItemCount(const char* name) const;
    CJsonArrayItem* getSubItemFromArray(const char* name, int index);

    ~CJsonArrayItem() override;

  private:
    CJsonArrayItem(CJsonParser* owner, const rapidjson::Value* value);
    bool usable(const char* name) const;

    eng::RefPtr<CJsonParser> m_owner;
    const rapidjson::Value* m_value;
};
