#pragma once
// A modifier file read into a tree of modifiers. The first "modify" element is the root: its
// attributes go into the loading object, and every further "modify" becomes a child
// CModifierXml of the one enclosing it; "point" elements become CModifierPointInfo records of
// the enclosing modifier. The file may nest to any depth: the open elements live on an
// explicit stack, and a deep tree is taken apart iteratively when it is released.
#include "core/theme/CModifierPointInfo.h"
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlParser.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CModifierXml : public CXmlParser {
  public:
    static CModifierXml* create(bool diy);
    explicit CModifierXml(bool diy);
    ~CModifierXml() override;

    void startElement(std::string_view name, const Attributes& attributes) override;
    void endElement(std::string_view name) override;
    void textHandler(std::string_view) override {}

    // The modifier this one is nested in (observed, not owned); none for the root. Setting
    // none is ignored.
    void setParent(CModifierXml* parent);
    CModifierXml* getParent() const { return m_pParent; }

    // None is ignored; a get at or past the end yields none.
    void addChildObject(CModifierXml* child);
    CModifierXml* getChildObject(std::size_t index) const;
    std::size_t getChildCount() const { return m_children.count(); }
    void addPointObject(CModifierPointInfo* point);
    CModifierPointInfo* getPointObject(std::size_t index) const;
    std::size_t getPointCount() const { return m_points.count(); }

    // Index of the "type" in szSpriteModifierType (ignoring case), or its size when unknown.
    std::size_t getModifierType() const;

    // --- compound values ("pSize", "p3Points"); empty parts are dropped, a missing number reads 0 ---
    // A width and a height separated by ",".
    eng::Size getSizeAttribute(attr::Modify key) const;
    // Points separated by ";", each an x and a y separated by ","; as many as the text holds.
    std::vector<eng::Vec2> getPointListAttribute(attr::Modify key) const;
    static std::vector<std::string_view> splitNonEmpty(std::string_view text, char separator);

  protected:
    // A text cut off inside open elements leaves them on the stack; they were never attached.
    void endLoad() override { m_parseStack.clear(); }

  private:
    // Open "modify" elements, innermost last; holds its children until they join their parent.
    std::vector<eng::RefPtr<CModifierXml>> m_parseStack;
    CModifierXml* m_pParent = nullptr;
    CRecordList m_children;
    CRecordList m_points;
};
