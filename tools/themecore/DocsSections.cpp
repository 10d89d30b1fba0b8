/*
 * Rebuilds the generated sections of a Markdown text held in memory and leaves the text around
 * them untouched. The public function walks the text from marker to marker, cuts out what each
 * begin marker asks for and has the matching text made from the theme schema or from a file under
 * the source root. The old body is skipped, while both markers are copied through, so the result
 * can be fed in again. The first section that fails ends the run with a reason.
 */
#include "tools/themecore/DocsSections.h"

#include "core/theme/ThemeSchema.h"
#include "tools/themecore/SchemaExport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace themecore {

namespace {

constexpr std::string_view kBegin = "<!-- generated: ";
constexpr std::string_view kBeginEnd = " -->\n";
constexpr std::string_view kEnd = "<!-- end of generated -->";
constexpr std::string_view kExample = "example ";

// Binary mode keeps the bytes as they are, so line endings do not change with the platform.
bool readText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string modifierStrips() {
    std::string out = "| `type` | What it does | Reads | Strip |\n|---|---|---|---|\n";
    for (const ThemeVariantSpec& variant : themeVariants(ThemeElement::Modify)) {
        std::string reads;
        // The type is already the row's first column, so it is left out of the names it reads; a
        // variant with nothing else gets a dash.
        for (std::string_view name : themeVariantNames(variant.reads))
            if (name != "type") reads += (reads.empty() ? "`" : ", `") + std::string(name) + "`";
        const std::string type(variant.value);
        out += "| `" + type + "` | " + std::string(variant.meaning) + " | " + (reads.empty() ? "—" : reads) +
               " | ![" + type + "](pictures/modifier-" + type + ".png) |\n";
    }
    return out;
}

bool generate(std::string_view what, const std::string& sourceRoot, std::string& text, std::string& why) {
    if (what == "reference") {
        text = themeSchemaReference();
        return true;
    }
    if (what == "modifier strips") {
        text = modifierStrips();
        return true;
    }
    if (what.substr(0, kExample.size()) == kExample) {
        const std::filesystem::path file(std::string(what.substr(kExample.size())));
        std::string content;
        if (!readText(std::filesystem::path(sourceRoot) / file, content)) {
            why = "cannot read the example " + file.string();
            return false;
        }
        // The closing fence must start a line of its own, so a last line without a newline gets
        // one.
        if (!content.empty() && content.back() != '\n') content += '\n';
        const std::string language = file.extension() == ".xml" ? "xml" : "";
        text = "`" + file.string() + "`:\n\n```" + language + "\n" + content + "```\n";
        return true;
    }
    why = "unknown generated section '" + std::string(what) + "'";
    return false;
}

}  // namespace

bool regenerateDocSections(const std::string& markdown, const std::string& sourceRoot, std::string& out,
                           std::string& why) {
    out.clear();
    std::size_t at = 0;
    while (true) {
        const std::size_t begin = markdown.find(kBegin, at);
        if (begin == std::string::npos) break;
        const std::size_t nameEnd = markdown.find(kBeginEnd, begin);
        if (nameEnd == std::string::npos) {
            why = "a generated section whose marker does not end on its line";
            return false;
        }
        const std::size_t end = markdown.find(kEnd, nameEnd);
        if (end == std::string::npos) {
            why = "a generated section without its end marker";
            return false;
        }
        const std::string_view what(markdown.data() + begin + kBegin.size(), nameEnd - begin - kBegin.size());
        std::string text;
        if (!generate(what, sourceRoot, text, why)) return false;
        // Copies from the last stop through the begin marker and its newline. With "reference"
        // marked at 100, the name ends at 125 and the copy stops before 130.
        out.append(markdown, at, nameEnd + kBeginEnd.size() - at);
        out += text;
        // Resuming at the end marker drops the old body and lets the next copy, or the final one,
        // carry the marker over.
        at = end;
    }
    out.append(markdown, at, std::string::npos);
    return true;
}

}  // namespace themecore
