/*
 * Feeds XML to a fresh expat parser for each parse and turns its C callbacks into delegate calls.
 * parseFile loads the file and hands it to parseBuffer, whose local ParseState reaches the
 * callbacks as expat's user data. Character data gathers there until the next start or end tag, so
 * the delegate receives text before the tag that closes the run.
 */
#include "engine/SAXParser.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <expat.h>

namespace eng {

namespace {

struct ParseState {
    SAXDelegate* delegate;
    XML_Parser parser;
    std::string pendingText;
    SAXDelegate::Attributes attributes;
};

// The view passed on points into pendingText, which is cleared straight afterwards, so a delegate
// must copy text it keeps. Empty runs are not reported.
void flushText(ParseState& state) {
    if (state.pendingText.empty()) return;
    state.delegate->textHandler(state.pendingText);
    state.pendingText.clear();
}

void onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
    auto& state = *static_cast<ParseState*>(userData);
    flushText(state);
    state.attributes.clear();
    // expat's array alternates names and values and ends with a null. The pairs are views of
    // expat's strings, good only during this callback.
    for (int i = 0; attributes[i] && attributes[i + 1]; i += 2)
        state.attributes.emplace_back(attributes[i], attributes[i + 1]);
    state.delegate->startElement(name, state.attributes);
}

void onEnd(void* userData, const XML_Char* name) {
    auto& state = *static_cast<ParseState*>(userData);
    flushText(state);
    state.delegate->endElement(name);
}

void onText(void* userData, const XML_Char* text, int length) {
    auto& state = *static_cast<ParseState*>(userData);
    state.pendingText.append(text, static_cast<std::size_t>(length));
}

// Any DTD entity is refused: theme files need none, and expansion is the classic XML bomb.
void onEntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                         const XML_Char*, const XML_Char*, const XML_Char*) {
    auto& state = *static_cast<ParseState*>(userData);
    // XML_FALSE makes the stop final: XML_Parse then fails with XML_ERROR_ABORTED, which
    // parseBuffer turns into its own message.
    XML_StopParser(state.parser, XML_FALSE);
}

}  // namespace

bool SAXParser::parseFile(const std::string& path) {
    std::string contents;
    if (!FileUtils::getInstance().readFile(path, contents)) {
        errorText_ = "cannot read file";
        errorLine_ = 0;
        ENG_LOG_ERROR("SAXParser", "cannot read %s", path.c_str());
        return false;
    }
    return parseBuffer(contents);
}

bool SAXParser::parseBuffer(std::string_view xml) {
    errorText_.clear();
    errorLine_ = 0;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        errorText_ = "out of memory";
        return false;
    }
    ParseState state{delegate_, parser, {}, {}};
    active_ = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onText);
    XML_SetEntityDeclHandler(parser, onEntityDeclaration);

    // expat takes int lengths: feed large buffers in pieces.
    constexpr std::size_t kChunk = 1 << 20;
    bool ok = true;
    std::size_t offset = 0;
    // The body runs once even for empty input, so expat still gets a final call and reports the
    // missing root element. A 2.5 MiB buffer goes in as 1, 1 and 0.5 MiB, with last set only on
    // the third.
    do {
        std::size_t length = std::min(kChunk, xml.size() - offset);
        bool last = offset + length == xml.size();
        if (XML_Parse(parser, xml.data() + offset, static_cast<int>(length), last) != XML_STATUS_OK) {
            ok = false;
            break;
        }
        offset += length;
    } while (offset < xml.size());

    if (!ok) {
        XML_Error code = XML_GetErrorCode(parser);
        errorText_ =
            code == XML_ERROR_ABORTED ? "entity declarations are not allowed" : XML_ErrorString(code);
        errorLine_ = XML_GetCurrentLineNumber(parser);
    }
    // Cleared before the parser is freed, so currentLine() returns 0 rather than reading a freed
    // parser.
    active_ = nullptr;
    XML_ParserFree(parser);
    return ok;
}

unsigned long SAXParser::currentLine() const {
    return active_ ? XML_GetCurrentLineNumber(static_cast<XML_Parser>(active_)) : 0;
}

}  // namespace eng
