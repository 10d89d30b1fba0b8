// libFuzzer target: bytes as a particle definition file. Parses the property list, builds a
// system from it (its embedded picture decoded: base64, inflate, TIFF or PNG) and steps it a
// few frames. Without a GL context textures are refused cleanly, so the picture is also
// decoded on its own. Seeds: tests/fixtures/particles/*.plist. Until the fuzz build exists:
//   CC=clang CXX=clang++ cmake -B build/fuzz -DTHEMECORE_SANITIZE=address,undefined,fuzzer-no-link
//   cmake --build build/fuzz --target themecore_static
//   clang++ -std=c++20 -fsanitize=address,undefined,fuzzer -I. fuzz/particle_definition.cpp \
//       build/fuzz/libthemecore_static.a $(pkg-config --libs egl glesv2) -lexpat -lpng -ljpeg -ltiff -lz \
//       -lfreetype -lfontconfig -o fuzz_particle_definition
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/particles/PropertyList.h"
#include "engine/particles/detail/ParticleTextureLoader.h"
#include "engine/platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (eng::Dictionary* dictionary = eng::PropertyList::dictionaryWithBuffer(text, "fuzz.plist")) {
        eng::Image image;
        eng::ParticleTextureLoader::decodeEmbedded(dictionary->stringForKey("textureImageData"), image,
                                                   "fuzz.plist");
        if (eng::ParticleSystemQuad* system =
                eng::ParticleSystemQuad::createWithDictionary(*dictionary, "fuzz.plist")) {
            for (int i = 0; i < 4; ++i) system->update(1 / 30.0f);
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
