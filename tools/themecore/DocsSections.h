#pragma once
// The parts of the docs that are made, not written: a Markdown file marks each with
//   <!-- generated: WHAT -->
//   ...
//   <!-- end of generated -->
// and its text is what WHAT makes: "reference" (every element and attribute of the theme
// schema), "modifier strips" (a row and a picture per modifier type), "example PATH" (the file
// PATH of the source tree, in a fenced block: the docs' examples are tested themes under
// docs/examples). scripts/docs-reference rewrites the docs; a test fails when they differ.
#include <string>

namespace themecore {

// markdown with every generated section made anew; false with why for an unknown WHAT, an
// unreadable example or an unclosed section.
bool regenerateDocSections(const std::string& markdown, const std::string& sourceRoot, std::string& out,
                           std::string& why);

}  // namespace themecore
