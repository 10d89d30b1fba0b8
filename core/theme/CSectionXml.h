#pragma once
// The section state machine shared by the locker, sprite, effect and text parsers. A start
// element whose name is in the parser's section table (ignoring case) opens that section;
// every element is then handed to the open section's loader, so items may stand at any depth
// below their section. Sections do not nest: the end of any section element closes whatever
// is open. Index 0 is the file's root element; the table's size means "no section".
#include "core/theme/CXmlParser.h"
#include "core/theme/ThemeTables.h"

#include <cstddef>
#include <string_view>

class CSectionXml : public CXmlParser {
  public:
    std::size_t getCurrentSection() const { return m_nCurrentSection; }
    std::size_t getNoSection() const { return m_nSectionCount; }

    void startElement(std::string_view name, const Attributes& attributes) override;
    void endElement(std::string_view name) override;
    void textHandler(std::string_view) override {}

  protected:
    CSectionXml(bool diy, const ThemeNameSlot* sectionTable, std::size_t sectionCount);

    // The loader of section index (0 = root); called for every element while it is open.
    virtual void loadSectionData(std::size_t section, std::string_view name,
                                 const Attributes& attributes) = 0;
    // Elements outside any section; they are ignored.
    virtual void loadOtherTagData(std::string_view, const Attributes&) {}
    // Whether a start or end of name, matching a section, leaves the open section as it is
    // (the locker's "eff" inside "decorate").
    virtual bool keepsOpenSection(std::string_view) const { return false; }

    // The section's name as spelled in the table: the key its items are looked up under.
    std::string_view sectionName(std::size_t section) const;

    // Section element: a new record of the schema element with the element's attributes and
    // this parser's origin, stored under the element name as written in the file (replacing an
    // earlier one).
    template <typename T>
    T* createSectionRecord(ThemeElement element, std::string_view name, const Attributes& attributes) {
        T* record = createItemRecord<T>(element, name, attributes);
        setObject(name, record);
        return record;
    }
    // Item element: a new record as above; the caller appends it to its section record's list.
    template <typename T>
    T* createItemRecord(ThemeElement element, std::string_view name, const Attributes& attributes) {
        T* record = T::create();
        record->addAttribute(name, attributes);
        copyOriginTo(record);
        markRecord(record, element);
        return record;
    }
    // The root element: its attributes go into the parser itself.
    void loadRootAttributes(ThemeElement element, std::string_view name, const Attributes& attributes) {
        addAttribute(name, attributes);
        markRecord(this, element);
    }

    std::size_t m_nCurrentSection;

  private:
    const ThemeNameSlot* m_pSectionTable;
    std::size_t m_nSectionCount;
};
