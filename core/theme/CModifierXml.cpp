#include "core/theme/CModifierXml.h"

#include "core/theme/ThemeTables.h"

#include <utility>

CModifierXml* CModifierXml::create(bool diy) {
    return autoreleased(new CModifierXml(diy));
}

CModifierXml::CModifierXml(bool diy) : CXmlParser(diy) {}

CModifierXml::~CModifierXml() {
    // Releasing children one by one from a work list keeps the destructor depth constant: a
    // child held only by us hands its own children over before it is destroyed.
    std::vector<eng::RefPtr<CModifierXml>> pending;
    auto takeChildren = [&pending](CModifierXml* owner) {
        for (std::size_t i = 0; i < owner->m_children.count(); ++i) {
            auto* child = static_cast<CModifierXml*>(owner->m_children.get(i));
            // A child held elsewhere outlives its owner, so its back pointer must not be left
            // dangling. One that has since been given another parent keeps it.
            if (child->m_pParent == owner) child->m_pParent = nullptr;
            // The work list takes its reference before m_children is cleared; otherwise the clear
            // could destroy the child and recurse.
            pending.emplace_back(child);
        }
        owner->m_children.clear();
    };
    takeChildren(this);
    while (!pending.empty()) {
        eng::RefPtr<CModifierXml> child = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means that only this local reference is left. With more, someone else still
        // uses the child, and its subtree stays whole.
        if (child->getReferenceCount() == 1) takeChildren(child.get());
    }
}

void CModifierXml::startElement(std::string_view name, const Attributes& attributes) {
    if (themeNameEquals(name, "point")) {
        if (m_parseStack.empty()) return;
        CModifierPointInfo* point = CModifierPointInfo::create();
        point->addAttribute(name, attributes);
        copyOriginTo(point);
        markRecord(point, ThemeElement::ModifyPoint);
        m_parseStack.back()->addPointObject(point);
        return;
    }
    if (!themeNameEquals(name, "modify")) return;
    if (!m_bElementSeen) {
        addAttribute(name, attributes);
        markRecord(this, ThemeElement::Modify);
        m_pParent = nullptr;
        m_parseStack.emplace_back(this);
        m_bElementSeen = true;
        return;
    }
    CModifierXml* child = create(false);
    child->addAttribute(name, attributes);
    copyOriginTo(child);
    markRecord(child, ThemeElement::Modify);
    if (!m_parseStack.empty()) child->setParent(m_parseStack.back().get());
    m_parseStack.emplace_back(child);
}

void CModifierXml::endElement(std::string_view name) {
    if (!themeNameEquals(name, "modify") || m_parseStack.empty()) return;
    eng::RefPtr<CModifierXml> top = std::move(m_parseStack.back());
    m_parseStack.pop_back();
    // Attaching on close keeps siblings in file order. The local reference keeps the element alive
    // until the parent's list holds it.
    if (top->m_pParent) top->m_pParent->addChildObject(top.get());
}

void CModifierXml::setParent(CModifierXml* parent) {
    if (parent) m_pParent = parent;
}

void CModifierXml::addChildObject(CModifierXml* child) {
    m_children.add(child);
}

CModifierXml* CModifierXml::getChildObject(std::size_t index) const {
    return static_cast<CModifierXml*>(m_children.get(index));
}

void CModifierXml::addPointObject(CModifierPointInfo* point) {
    m_points.add(point);
}

CModifierPointInfo* CModifierXml::getPointObject(std::size_t index) const {
    return static_cast<CModifierPointInfo*>(m_points.get(index));
}

std::size_t CModifierXml::getModifierType() const {
    return themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount,
                          getAttributeText(attr::Modify("type")));
}

// The parts are views into text and are valid only as long as its characters are. "10,,20" gives
// "10" and "20"; for "a;" the last pass starts at the text's end, finds an empty part and adds
// nothing.
std::vector<std::string_view> CModifierXml::splitNonEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

namespace {
// The first two numbers of a ","-separated pair; missing ones read 0.
eng::Vec2 readPair(std::string_view text) {
    // Since empty parts are dropped before counting, ",5" reads as x 5 and y 0.
    std::vector<std::string_view> numbers = CModifierXml::splitNonEmpty(text, ',');
    eng::Vec2 pair;
    if (numbers.size() > 0) pair.x = CXmlData::toFloat(numbers[0]);
    if (numbers.size() > 1) pair.y = CXmlData::toFloat(numbers[1]);
    return pair;
}
}  // namespace

eng::Size CModifierXml::getSizeAttribute(attr::Modify key) const {
    eng::Vec2 pair = readPair(getAttributeText(key));
    return {pair.x, pair.y};
}

std::vector<eng::Vec2> CModifierXml::getPointListAttribute(attr::Modify key) const {
    std::vector<eng::Vec2> points;
    for (std::string_view point : splitNonEmpty(getAttributeText(key), ';'))
        points.push_back(readPair(point));
    return points;
}
