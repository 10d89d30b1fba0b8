#pragma once
// The common part of the five theme file parsers: the parser object is the root record of its
// file and the SAX delegate that fills it. loadDataFromFile drives the engine parser over one
// file; records built before an XML error stay, and a second load adds to what is there.
#include "core/theme/CXmlData.h"

#include "engine/SAXParser.h"

#include <string>
#include <string_view>

class CXmlParser : public CXmlData, public eng::SAXDelegate {
  public:
    // True when the file parsed and held at least one element the parser counts as seen.
    virtual bool loadDataFromFile(const std::string& xmlFile, const std::string& relationPath);

    // The same over text in memory (fuzzing, checking unsaved text); name stands for the file
    // in error lines.
    bool loadDataFromBuffer(std::string_view xml, const std::string& relationPath,
                            const std::string& name = "<buffer>");

    bool isElementSeen() const { return m_bElementSeen; }
    // Why the last load failed and on which line (0: the file could not be read); "" after a
    // load that parsed, so callers such as lint can report the file and line.
    const std::string& getLastErrorText() const { return m_lastErrorText; }
    unsigned long getLastErrorLine() const { return m_lastErrorLine; }

  protected:
    explicit CXmlParser(bool diy);

    // Runs the engine parser without the empty-path check; loadDataFromFile of a parser that
    // logs its own lines wraps this.
    bool parseFile(const std::string& xmlFile, const std::string& relationPath);
    // Around every parse, however the text arrives.
    virtual void beginLoad() {}
    virtual void endLoad() {}

    bool m_bElementSeen = false;

  private:
    bool parse(const std::string& name, const std::string& relationPath, std::string_view* buffer);

    std::string m_lastErrorText;
    unsigned long m_lastErrorLine = 0;
};
