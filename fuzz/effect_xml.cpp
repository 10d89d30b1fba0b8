// libFuzzer target: bytes as a particle effect file ("eff.xml" of an effect directory).
// Seeds: the eff.xml files of tests/fixtures; dictionary: fuzz/dict/effect_xml.dict.
#include "fuzz/ThemeXmlFuzz.h"

#include "core/theme/CEffectXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzThemeXml<CEffectXml>(data, size, [](CEffectXml& xml) {
        (void)xml.getObject("particle");
        (void)xml.getObject("initializer");
        (void)xml.getObject("modify");
    });
}
