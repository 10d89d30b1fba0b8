/*
 * Runs the engine SAX parser over one theme file or buffer and keeps what came of it. Both public
 * loads end in parse, which resets the state of a load, calls beginLoad and endLoad around the run
 * and saves the error afterwards. Events pass through a Forwarder, which calls the parser's own
 * handler first and the observer second, so the observer hears the outcome that markRecord or
 * markRead stored.
 */
#include "core/theme/CXmlParser.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "theme";
}

// Hands the engine parser's events to the parser, and what it made of them to the observer.
class CXmlParser::Forwarder : public eng::SAXDelegate {
  public:
    explicit Forwarder(CXmlParser& parser) : m_parser(parser) {}

    void startElement(std::string_view name, const Attributes& attributes) override {
        // Cleared before the handler runs, so an ignored element does not show the observer its
        // predecessor's result.
        m_parser.m_readElement = ThemeElement::Count;
        m_parser.m_pReadRecord = nullptr;
        m_parser.startElement(name, attributes);
        if (m_parser.m_pObserver) {
            m_parser.m_pObserver->elementRead(name, attributes, m_parser.m_pActiveParser->currentLine(),
                                              m_parser.m_readElement, m_parser.m_pReadRecord);
        }
    }
    void endElement(std::string_view name) override {
        m_parser.endElement(name);
        if (m_parser.m_pObserver) m_parser.m_pObserver->elementEnded(name);
    }
    void textHandler(std::string_view text) override {
        m_parser.textHandler(text);
        if (m_parser.m_pObserver) m_parser.m_pObserver->textRead(text);
    }

  private:
    CXmlParser& m_parser;
};

CXmlParser::CXmlParser(bool diy) {
    setDiy(diy);
}

bool CXmlParser::loadDataFromFile(const std::string& xmlFile, const std::string& relationPath) {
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

void CXmlParser::markRecord(CXmlData* record, ThemeElement element) {
    if (!record) return;
    record->setSource(m_pLoadFile.get(), m_pActiveParser ? m_pActiveParser->currentLine() : 0);
    record->setSchemaElement(element);
    m_readElement = element;
    m_pReadRecord = record;
}

bool CXmlParser::parse(const std::string& name, const std::string& relationPath, std::string_view* buffer) {
    Forwarder forwarder(*this);
    eng::SAXParser parser(&forwarder);
    m_bElementSeen = false;
    setRelationPath(relationPath);
    m_pLoadFile = eng::String::create(name);
    m_pActiveParser = &parser;
    beginLoad();
    // A null buffer means a file; an empty text behind a non-null pointer is still parsed as text.
    bool parsed = buffer ? parser.parseBuffer(*buffer) : parser.parseFile(name);
    endLoad();
    // The engine parser is a local object, so the pointer must not outlive this call.
    m_pActiveParser = nullptr;
    m_pReadRecord = nullptr;
    m_lastErrorText = parser.errorText();
    m_lastErrorLine = parser.errorLine();
    if (!parsed) {
        if (m_lastErrorLine == 0)
            ENG_LOG_ERROR(kTag, "#### Error : cannot read %s", name.c_str());
        else
            ENG_LOG_ERROR(kTag, "#### Error : %s:%lu: %s", name.c_str(), m_lastErrorLine,
                          m_lastErrorText.c_str());
    }
    // Well-formed XML in which no handler set m_bElementSeen also gives false, without an error
    // line here.
    return parsed && m_bElementSeen;
}
