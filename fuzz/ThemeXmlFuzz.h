#pragma once
// The body of the theme-file fuzz targets: bytes as one theme file for parser T, loaded from
// memory, then read back through the accessors the scene builders use. A parser must end in
// records or a refusal, never a crash, a hang or an allocation the text merely asks for.
#include "fuzz/FuzzSupport.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzsupport {

template <typename T, typename Read>
int fuzzThemeXml(const uint8_t* data, std::size_t size, Read read) {
    quietLog();
    {
        eng::RefPtr<T> parser(new T(false));
        parser->release();  // the RefPtr holds the only reference
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        parser->loadDataFromBuffer(text, "fuzz/", "fuzz.xml");
        read(*parser);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}

}  // namespace fuzzsupport
