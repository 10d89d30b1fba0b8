#include "core/theme/CXmlParser.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "theme";
}

CXmlParser::CXmlParser(bool diy) {
    setDiy(diy);
}

bool CXmlParser::loadDataFromFile(const std::string& xmlFile, const std::string& relationPath) {
    if (xmlFile.empty()) return false;
    return parseFile(xmlFile, relationPath);
}

bool CXmlParser::parseFile(const std::string& xmlFile, const std::string& relationPath) {
    eng::SAXParser parser(this);
    m_bElementSeen = false;
    setRelationPath(relationPath);
    bool parsed = parser.parseFile(xmlFile);
    m_lastErrorText = parser.errorText();
    m_lastErrorLine = parser.errorLine();
    if (!parsed) {
        if (m_lastErrorLine == 0)
            ENG_LOG_ERROR(kTag, "#### Error : cannot read %s", xmlFile.c_str());
        else
            ENG_LOG_ERROR(kTag, "#### Error : %s:%lu: %s", xmlFile.c_str(), m_lastErrorLine,
                          m_lastErrorText.c_str());
    }
    return parsed && m_bElementSeen;
}
