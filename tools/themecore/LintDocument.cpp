/*
 * Turns the parser's callbacks into a flat list of elements in document order, each with its line,
 * attributes, text and the index of its parent. A stack of indices holds the elements still open:
 * a start pushes, an end pops, and text goes to the one on top. Loading drives all this and then
 * settles whether the file failed.
 */
#include "tools/themecore/LintDocument.h"

namespace themecore {

namespace {
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

const std::string* LintElement::attribute(std::string_view key) const {
    for (const auto& [name, text] : attributes)
        if (name == key) return &text;
    return nullptr;
}

// An absent attribute and an empty one look alike here; attribute() tells them apart. The static
// string keeps the returned reference valid.
const std::string& LintElement::value(std::string_view key) const {
    static const std::string kEmpty;
    const std::string* text = attribute(key);
    return text ? *text : kEmpty;
}

bool LintDocument::load(CXmlParser& parser, const std::string& path) {
    elements_.clear();
    // A parse that broke off can leave elements open, which would become false parents in the next
    // load.
    open_.clear();
    parser.setElementObserver(this);
    const bool loaded = parser.loadDataFromFile(path, "");
    // Detached again so that the parser does not keep a pointer to this document after the load.
    parser.setElementObserver(nullptr);
    failureLine_ = parser.getLastErrorLine();
    failure_.clear();
    if (!parser.getLastErrorText().empty()) {
        failure_ = "cannot parse: " + parser.getLastErrorText();
    } else if (!loaded && elements_.empty()) {
        failure_ = "no element in the file";
        failureLine_ = 1;
    }
    // A file whose elements the parser does not count (no "modify" in a modifier file) is
    // judged by its root element, which the schema check reports.
    return failure_.empty();
}

void LintDocument::elementRead(std::string_view name, const eng::SAXDelegate::Attributes& attributes,
                               unsigned long line, ThemeElement element, CXmlData*) {
    LintElement entry;
    entry.name = name;
    entry.line = line;
    entry.kind = element;
    // Read before this element is pushed: the root gets kNone, and its children get 0.
    entry.parent = open_.empty() ? LintElement::kNone : open_.back();
    entry.attributes.reserve(attributes.size());
    for (const auto& [key, text] : attributes) entry.attributes.emplace_back(key, text);
    open_.push_back(elements_.size());
    elements_.push_back(std::move(entry));
}

void LintDocument::elementEnded(std::string_view) {
    if (open_.empty()) return;
    std::string& text = elements_[open_.back()].text;
    // Trimmed only at the end, because text may arrive in pieces whose inner spaces count.
    text = std::string(trimmed(text));
    open_.pop_back();
}

void LintDocument::textRead(std::string_view text) {
    if (!open_.empty()) elements_[open_.back()].text.append(text);
}

}  // namespace themecore
