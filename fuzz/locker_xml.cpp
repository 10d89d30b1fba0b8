// libFuzzer target: bytes as a theme's root file ("lwp.xml"), read into its sections.
// Seeds: the lwp.xml files of tests/fixtures; dictionary: fuzz/dict/locker_xml.dict.
#include "fuzz/ThemeXmlFuzz.h"

#include "core/theme/CLockerXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzThemeXml<CLockerXml>(data, size, [](CLockerXml& xml) {
        (void)xml.getBackgroundInfo();
        (void)xml.getEffectInfo();
        (void)xml.getDecorationInfo();
        (void)xml.getTouchEffect();
        (void)xml.getIntAttribute("width");
        (void)xml.getFloatAttribute("height");
    });
}
