/*
 * Runs the engine's SAX parser with this object as its delegate, for files and memory buffers
 * alike. Both entry points end in parse, which resets the seen flag, brackets the run with
 * beginLoad and endLoad, and keeps the error details for later queries.
 */
#include "core/theme/CXmlParser.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "theme";
}

CXmlParser::CXmlParser(bool diy) {
    setDiy(diy);
}

bool CXmlParser::loadDataFromFile(const std::string& xmlFile, const std::string& relationPath) {
    // Returns before parse, so the seen flag and error details of an earlier load remain.
    if (xmlFile.empty()) return false;
    return parseFile(xmlFile, relationPath);
}

bool CXmlParser::loadDataFromBuffer(std::string_view xml, const std::string& relationPath,
                                    const std::string& name) {
    return parse(name, relationPath, &xml);
}

bool CXmlParser::parseFile(const std::string& xmlFile, const std::string& relationPath) {
    return parse(xmlFile, relationPath, nullptr);
}

// A null buffer selects reading the file called name; otherwise name serves only the log.
bool CXmlParser::parse(const std::string& name, const std::string& relationPath, std::string_view* buffer) {
    eng::SAXParser parser(this);
    m_bElementSeen = false;
    setRelationPath(relationPath);
    beginLoad();
    bool parsed = buffer ? parser.parseBuffer(*buffer) : parser.parseFile(name);
    endLoad();
    // Copied because the parser is local and its error state ends with this call.
    m_lastErrorText = parser.errorText();
    m_lastErrorLine = parser.errorLine();
    if (!parsed) {
        if (m_lastErrorLine == 0)
            ENG_LOG_ERROR(kTag, "#### Error : cannot read %s", name.c_str());
        else
            ENG_LOG_ERROR(kTag, "#### Error : %s:%lu: %s", name.c_str(), m_lastErrorLine,
                          m_lastErrorText.c_str());
    }
    // A well-formed document without a seen element also fails, but logs nothing.
    return parsed && m_bElementSeen;
}
