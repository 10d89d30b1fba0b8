// libFuzzer target: bytes as a modifier file, read into its tree; the tree is walked once
// (depth first, iteratively: files may nest thousands of levels) the way the action builder
// reads it. Seeds: tests/fixtures/modifiers; dictionary: fuzz/dict/modifier_xml.dict.
#include "fuzz/ThemeXmlFuzz.h"

#include "core/theme/CModifierXml.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzThemeXml<CModifierXml>(data, size, [](CModifierXml& root) {
        std::vector<const CModifierXml*> open{&root};
        while (!open.empty()) {
            const CModifierXml* node = open.back();
            open.pop_back();
            (void)node->getModifierType();
            (void)node->getSizeAttribute("pSize");
            (void)node->getPointListAttribute("p3Points");
            for (std::size_t i = 0; i < node->getPointCount(); ++i) (void)node->getPointObject(i);
            for (std::size_t i = 0; i < node->getChildCount(); ++i) open.push_back(node->getChildObject(i));
        }
    });
}
