#pragma once
// The record every theme XML element becomes: a diy flag, the relation path its resources
// resolve under, and one dictionary holding both the element's attributes (engine strings,
// keyed by the attribute name exactly as written) and its section records. An absent
// attribute reads like an empty one, and its numeric value is 0.
#include "engine/SAXParser.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <string>
#include <string_view>

class CXmlData : public eng::Ref {
  public:
    static CXmlData* create();
    CXmlData();
    ~CXmlData() override;

    // --- attributes and sections ---
    // None for an empty name; otherwise the stored string, or a new empty string when the key
    // is absent or holds a section record.
    eng::String* getAttribute(std::string_view name) const;
    // Replaces an earlier entry of the key; ignored for a null value or an empty name.
    void setAttribute(eng::String* value, std::string_view name);
    // None for an empty name, an absent key or a key holding an attribute string.
    CXmlData* getObject(std::string_view name) const;
    void setObject(std::string_view name, CXmlData* record);
    const eng::Dictionary* getDictionary() const { return m_pDictionary.get(); }
    // Stores every (name, value) pair of a SAX attribute list as a new string, in order.
    void addAttribute(std::string_view elementName, const eng::SAXDelegate::Attributes& attributes);

    // --- typed reads of an attribute (text empty and numbers 0 when absent) ---
    const std::string& getAttributeText(std::string_view name) const;
    int getIntAttribute(std::string_view name) const { return toInt(getAttributeText(name)); }
    unsigned int getUIntAttribute(std::string_view name) const { return toUInt(getAttributeText(name)); }
    float getFloatAttribute(std::string_view name) const { return toFloat(getAttributeText(name)); }
    // On only for the exact text "true".
    bool getBoolAttribute(std::string_view name) const { return isTrue(getAttributeText(name)); }

    // --- diy flag and relation path ---
    void setDiy(bool diy) { m_bDiy = diy; }
    bool isDiy() const { return m_bDiy; }
    void setRelationPath(std::string_view path) { m_pRelationPath->setString(path); }
    eng::String* getRelationPath() const { return m_pRelationPath.get(); }
    // The relation path when the record is diy, else "": the middle segment of the theme paths.
    const std::string& getResourceSegment() const;
    // Gives record the same diy flag and relation path as this one.
    void copyOriginTo(CXmlData* record) const;

    // --- value conversions shared by every reader of theme files ---
    // Leading decimal digits after optional blanks and sign; 0 when none, clamped to the range.
    static int toInt(std::string_view text);
    // As toInt, but a negative number reads 0 rather than wrapping to a huge count.
    static unsigned int toUInt(std::string_view text);
    // A leading decimal number (digits, fraction, exponent); 0 when none. No hex, "inf" or
    // "nan"; a number beyond the float range is clamped to the largest float.
    static float toFloat(std::string_view text);
    static bool isTrue(std::string_view text) { return text == "true"; }

  protected:
    // Copies the diy flag, the relation path and every attribute string into record (clones).
    void copyAttributesTo(CXmlData* record) const;

    template <typename T>
    static T* autoreleased(T* record) {
        record->autorelease();
        return record;
    }

  private:
    bool m_bDiy = false;
    eng::RefPtr<eng::String> m_pRelationPath;
    eng::RefPtr<eng::Dictionary> m_pDictionary;
};
