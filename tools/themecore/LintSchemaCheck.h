#pragma once
// The part of lint that needs nothing but the schema: one file's elements and attributes
// against its file kind's table. Unknown elements and attributes (with "did you mean"), a
// root of the wrong kind, sections written in another letter case, attributes the element's
// type does not read, values that are not of their type, out of their range, in the wrong
// unit, or none of their enumeration. What a value names (files, other elements) is the
// walker's (ThemeLinter).
#include "core/theme/ThemeSchema.h"
#include "tools/themecore/LintDocument.h"

#include <functional>
#include <string>

namespace themecore {

using LintReport = std::function<void(unsigned long line, bool error, std::string message)>;

void checkAgainstSchema(ThemeFileKind kind, const LintDocument& document, const LintReport& report);

// The variant (a modifier's type, a resource item by its sprite's type and its "as") that
// says which attributes of element index are read; nullptr when the element has none or its
// selecting value is unknown.
const ThemeVariantSpec* lintVariantOf(const LintDocument& document, std::size_t index);

// A number as the theme readers take it: true when the whole text (blanks around aside) is
// one, with value set; false with value set to what a reader gets from the text.
bool readsWholeNumber(const std::string& text, bool integer, double& value);

}  // namespace themecore
