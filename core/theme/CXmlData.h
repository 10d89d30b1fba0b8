#pragma once
// The record every theme XML element becomes: a diy flag, the relation path its resources
// resolve under, and one dictionary holding both the element's attributes (engine strings,
// keyed by the attribute name exactly as written) and its section records. An absent
// attribute reads like an empty one, and its numeric value is 0.
#include "core/theme/ThemeSchema.h"

#include "engine/SAXParser.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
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
    // The theme's own code reads through schema keys (attr::Modify("pDuration")), which are
    // checked against the schema while compiling; by text go names only known at run time
    // (copies of every attribute, tests of unknown ones).
    const std::string& getAttributeText(ThemeAttribute key) const { return getAttributeText(key.name()); }
    int getIntAttribute(ThemeAttribute key) const { return toInt(getAttributeText(key)); }
    unsigned int getUIntAttribute(ThemeAttribute key) const { return toUInt(getAttributeText(key)); }
    float getFloatAttribute(ThemeAttribute key) const { return toFloat(getAttributeText(key)); }
    // On only for the exact text "true".
    bool getBoolAttribute(ThemeAttribute key) const { return isTrue(getAttributeText(key)); }

    const std::string& getAttributeText(std::string_view name) const;
    int getIntAttribute(std::string_view name) const { return toInt(getAttributeText(name)); }
    unsigned int getUIntAttribute(std::string_view name) const { return toUInt(getAttributeText(name)); }
    float getFloatAttribute(std::string_view name) const { return toFloat(getAttributeText(name)); }
    bool getBoolAttribute(std::string_view name) const { return isTrue(getAttributeText(name)); }

    // --- diy flag and relation path ---
    void setDiy(bool diy) { m_bDiy = diy; }
    bool isDiy() const { return m_bDiy; }
    void setRelationPath(std::string_view path) { m_pRelationPath->setString(path); }
    eng::String* getRelationPath() const { return m_pRelationPath.get(); }
    // The relation path when the record is diy, else "": the middle segment of the theme paths.
    const std::string& getResourceSegment() const;
    // Gives record the same diy flag, relation path and source as this one.
    void copyOriginTo(CXmlData* record) const;

    // --- where the record was read: the file as it was loaded and its element's line ("" and
    // 0 for a record made in code) ---
    const std::string& getSourceFile() const;
    unsigned long getSourceLine() const { return m_nSourceLine; }
    // file is shared, not copied: every record of one load holds the same string.
    void setSource(eng::String* file, unsigned long line);
    // While it lives, error lines of the calling thread name this record's file and line.
    eng::ScopedLogSource logSource() const { return {getSourceFile(), m_nSourceLine}; }
    // The schema element the record was read from; Count for one made in code.
    ThemeElement getSchemaElement() const { return m_eSchemaElement; }
    void setSchemaElement(ThemeElement element) { m_eSchemaElement = element; }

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
    eng::RefPtr<eng::String> m_pSourceFile;
    unsigned long m_nSourceLine = 0;
    ThemeElement m_eSchemaElement = ThemeElement::Count;
};
