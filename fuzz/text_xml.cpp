// libFuzzer target: bytes as a text description file, read and checked into a TextInfo.
// Seeds: the text files of tests/fixtures; dictionary: fuzz/dict/text_xml.dict.
#include "fuzz/ThemeXmlFuzz.h"

#include "core/theme/CTextXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzThemeXml<CTextXml>(data, size, [](CTextXml& xml) {
        TextInfo info;
        (void)xml.getTextInfo(info);
    });
}
