// libFuzzer target: bytes as a JSON text for the document accessor, then every kind of lookup
// on the root and on the elements of an array member. Seeds: fuzz/seeds/json_access.
#include "fuzz/FuzzSupport.h"

#include "core/support/CJsonArrayItem.h"
#include "core/support/CJsonParser.h"
#include "engine/base/AutoreleasePool.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    // The accessor takes a C string: the input up to its first NUL is the text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (CJsonParser* json = CJsonParser::create(text.c_str())) {
        static const char* const kNames[] = {"a", "name", "items", "list", "value", "", "0"};
        for (const char* name : kNames) {
            (void)json->getItemIntValue(name, 1);
            (void)json->getItemFloatValue(name, 1.5);
            (void)json->getItemStringValue(name);
            (void)json->getItemBoolvalue(name, true);
            const int count = json->getArrayItemCount(name);
            for (int i = -1; i <= count && i < 64; ++i) {
                if (CJsonArrayItem* item = json->getSubItemFromArray(name, i)) {
                    (void)item->getItemIntValue("a", 0);
                    (void)item->getItemStringValue("name");
                }
            }
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
