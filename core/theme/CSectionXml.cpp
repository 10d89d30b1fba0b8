/*
 * Tracks the open section in m_nCurrentSection and routes each start element by it, to the
 * section's loader or to loadOtherTagData.
 */
#include "core/theme/CSectionXml.h"

#include <cstring>

CSectionXml::CSectionXml(bool diy, const ThemeNameSlot* sectionTable, std::size_t sectionCount)
    : CXmlParser(diy),
      m_nCurrentSection(sectionCount),
      m_pSectionTable(sectionTable),
      m_nSectionCount(sectionCount) {}

std::string_view CSectionXml::sectionName(std::size_t section) const {
    if (section >= m_nSectionCount) return {};
    // The length is capped at the slot width, so a name that fills its slot needs no terminator.
    return std::string_view(m_pSectionTable[section], strnlen(m_pSectionTable[section], kThemeNameSlot));
}

void CSectionXml::startElement(std::string_view name, const Attributes& attributes) {
    m_bElementSeen = true;
    std::size_t match = themeNameIndex(m_pSectionTable, m_nSectionCount, name);
    // The switch comes before the dispatch, so a section element reaches its own loader first and
    // can create the record its items need.
    if (match < m_nSectionCount && !keepsOpenSection(name)) m_nCurrentSection = match;
    if (m_nCurrentSection < m_nSectionCount)
        loadSectionData(m_nCurrentSection, name, attributes);
    else
        loadOtherTagData(name, attributes);
}

void CSectionXml::endElement(std::string_view name) {
    if (themeNameIndex(m_pSectionTable, m_nSectionCount, name) < m_nSectionCount && !keepsOpenSection(name))
        m_nCurrentSection = m_nSectionCount;
}
