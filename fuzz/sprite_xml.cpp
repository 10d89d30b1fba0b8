// libFuzzer target: bytes as a sprite directory's "Sprite.xml".
// Seeds: the Sprite.xml files of tests/fixtures; dictionary: fuzz/dict/sprite_xml.dict.
#include "fuzz/ThemeXmlFuzz.h"

#include "core/theme/CSpriteXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzThemeXml<CSpriteXml>(data, size, [](CSpriteXml& xml) {
        (void)xml.getResourceInfo();
        (void)xml.getClickInfo();
        (void)xml.getIntAttribute("type");
    });
}
