#pragma once
// The common part of the five theme file parsers: the parser object is the root record of its
// file and the SAX delegate that fills it. loadDataFromFile drives the engine parser over one
// file; records built before an XML error stay, and a second load adds to what is there.
// Every record a load makes remembers the file and the line of its element.
#include "core/theme/CXmlData.h"
#include "core/theme/ThemeSchema.h"

#include "engine/SAXParser.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <string>
#include <string_view>

// Hears what a parser made of each element of a load, for tools that check theme files: the
// record an element became and its schema element, or none and ThemeElement::Count when the
// parser ignored it (an unknown name, an item outside its section).
class CXmlElementObserver {
  public:
    virtual ~CXmlElementObserver() = default;
    virtual void elementRead(std::string_view name, const eng::SAXDelegate::Attributes& attributes,
                             unsigned long line, ThemeElement element, CXmlData* record) = 0;
    virtual void elementEnded(std::string_view name) = 0;
    virtual void textRead(std::string_view text) = 0;
};

class CXmlParser : public CXmlData, public eng::SAXDelegate {
  public:
    // True when the file parsed and held at least one element the parser counts as seen.
    virtual bool loadDataFromFile(const std::string& xmlFile, const std::string& relationPath);

    // The same over text in memory (fuzzing, checking unsaved text); name stands for the file
    // in error lines and in the records' source.
    bool loadDataFromBuffer(std::string_view xml, const std::string& relationPath,
                            const std::string& name = "<buffer>");

    bool isElementSeen() const { return m_bElementSeen; }
    // Why the last load failed and on which line (0: the file could not be read); "" after a
    // load that parsed, so callers such as lint can report the file and line.
    const std::string& getLastErrorText() const { return m_lastErrorText; }
    unsigned long getLastErrorLine() const { return m_lastErrorLine; }

    // Told about every element of the following loads; observed, not owned (nullptr: none).
    void setElementObserver(CXmlElementObserver* observer) { m_pObserver = observer; }

  protected:
    explicit CXmlParser(bool diy);

    // Runs the engine parser without the empty-path check; loadDataFromFile of a parser that
    // logs its own lines wraps this.
    bool parseFile(const std::string& xmlFile, const std::string& relationPath);
    // Around every parse, however the text arrives.
    virtual void beginLoad() {}
    virtual void endLoad() {}

    // Marks record as what the element being read became: this load's file, the element's
    // line, its schema element. The root loaders mark the parser itself.
    void markRecord(CXmlData* record, ThemeElement element);
    // The element being read is understood but makes no record of its own (a sprite file's
    // "modify", whose text is the modifier file).
    void markRead(ThemeElement element) { m_readElement = element; }

    bool m_bElementSeen = false;

  private:
    class Forwarder;
    bool parse(const std::string& name, const std::string& relationPath, std::string_view* buffer);

    std::string m_lastErrorText;
    unsigned long m_lastErrorLine = 0;
    CXmlElementObserver* m_pObserver = nullptr;
    // During a load: the engine parser (for line numbers), the file as loaded, and what the
    // element being read became.
    const eng::SAXParser* m_pActiveParser = nullptr;
    eng::RefPtr<eng::String> m_pLoadFile;
    ThemeElement m_readElement = ThemeElement::Count;
    CXmlData* m_pReadRecord = nullptr;
};
