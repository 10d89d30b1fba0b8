/*
 * Points at one value inside a parser's document and passes lookups on it to the jsondetail
 * helpers. The value is a bare pointer, so the reference to the parser is what keeps it valid.
 */
#include "core/support/CJsonArrayItem.h"

#include "core/support/CJsonParser.h"
#include "core/support/detail/JsonMember.h"

CJsonArrayItem::CJsonArrayItem(CJsonParser* owner, const rapidjson::Value* value)
    : m_owner(owner), m_value(value) {}

// Defined here, where CJsonParser is complete, as the held reference needs it.
CJsonArrayItem::~CJsonArrayItem() = default;

CJsonArrayItem* CJsonArrayItem::create(CJsonParser* owner, const rapidjson::Value* value) {
    if (owner == nullptr || value == nullptr) return nullptr;
    auto* item = new CJsonArrayItem(owner, value);
    item->autorelease();
    return item;
}

// Null is tested first, as reading name[0] needs a real pointer.
bool CJsonArrayItem::usable(const char* name) const {
    return name != nullptr && name[0] != '\0';
}

int CJsonArrayItem::getItemIntValue(const char* name, int defaultValue) const {
    return usable(name) ? jsondetail::intValue(*m_value, name, defaultValue) : defaultValue;
}

double CJsonArrayItem::getItemFloatValue(const char* name, double defaultValue) const {
    return usable(name) ? jsondetail::floatValue(*m_value, name, defaultValue) : defaultValue;
}

const char* CJsonArrayItem::getItemStringValue(const char* name) const {
    return usable(name) ? jsondetail::stringValue(*m_value, name) : nullptr;
}

bool CJsonArrayItem::getItemBoolvalue(const char* name, bool defaultValue) const {
    return usable(name) ? jsondetail::boolValue(*m_value, name, defaultValue) : defaultValue;
}

int CJsonArrayItem::getArrayItemCount(const char* name) const {
    const rapidjson::Value* array = jsondetail::arrayMember(*m_value, name);
    // A missing array counts as 0, so a loop over the count simply does not run.
    return array ? static_cast<int>(array->Size()) : 0;
}

CJsonArrayItem* CJsonArrayItem::getSubItemFromArray(const char* name, int index) {
    const rapidjson::Value* array = jsondetail::arrayMember(*m_value, name);
    // In an array of three, indexes 0 to 2 give an item; -1 and 3 give null.
    if (array == nullptr || index < 0 || static_cast<rapidjson::SizeType>(index) >= array->Size())
        return nullptr;
    // The new item gets the parser as its owner, not this item, so it can outlive this one.
    return CJsonArrayItem::create(m_owner.get(), &(*array)[static_cast<rapidjson::SizeType>(index)]);
}
