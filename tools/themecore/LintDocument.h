#pragma once
// One theme file as lint sees it: read by the theme's own parser, with every element in
// document order beside what the parser made of it (its schema element, or none when the
// parser ignored it), its line, attributes, text and enclosing element. The elements are a
// flat list in document order, so no file, however deeply it nests, costs lint more than
// constant stack, and each costs one entry.
#include "core/theme/CXmlParser.h"
#include "core/theme/ThemeSchema.h"

#include "engine/base/RefPtr.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace themecore {

struct LintElement {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::string name;
    unsigned long line = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::size_t parent = kNone;  // index of the enclosing element
    // What the parser made of it; Count when it ignored the element.
    ThemeElement kind = ThemeElement::Count;
    std::string text;  // character data directly inside, blanks around it dropped

    const std::string* attribute(std::string_view key) const;
    // The attribute's text, "" when absent.
    const std::string& value(std::string_view key) const;
};

class LintDocument : private CXmlElementObserver {
  public:
    // Reads the file at path with parser. False when it cannot be read or parsed, or holds no
    // element at all; failureLine() and failure() then say why.
    bool load(CXmlParser& parser, const std::string& path);

    const std::vector<LintElement>& elements() const { return elements_; }
    // The first element, or nullptr for a document without one.
    const LintElement* root() const { return elements_.empty() ? nullptr : &elements_.front(); }
    // Whether an element holds any: its first child is the next element.
    bool hasChildren(std::size_t index) const {
        return index + 1 < elements_.size() && elements_[index + 1].parent == index;
    }

    unsigned long failureLine() const { return failureLine_; }
    const std::string& failure() const { return failure_; }

  private:
    void elementRead(std::string_view name, const eng::SAXDelegate::Attributes& attributes,
                     unsigned long line, ThemeElement element, CXmlData* record) override;
    void elementEnded(std::string_view name) override;
    void textRead(std::string_view text) override;

    std::vector<LintElement> elements_;
    std::vector<std::size_t> open_;
    unsigned long failureLine_ = 0;
    std::string failure_;
};

}  // namespace themecore
