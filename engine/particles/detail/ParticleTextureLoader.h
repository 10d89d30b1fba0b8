#pragma once
// Finds the picture of a particle definition file. A file named by "textureFileName" next to
// the definition file wins when it exists and decodes; otherwise "textureImageData" is used:
// base64 text of a gzip or zlib stream of a TIFF or PNG picture (plain, uncompressed pictures
// are accepted too). Failing both, a log line and no texture. Textures made from embedded data
// are cached per definition file and keep their picture's encoded bytes, not its pixels: after
// the GL context is lost they decode it again.
#include <cstddef>
#include <string>

namespace eng {

class Dictionary;
class Image;
class Texture2D;

class ParticleTextureLoader {
  public:
    // The texture (held by the TextureCache), or nullptr with a log line.
    static Texture2D* load(const Dictionary& dictionary, const std::string& plistPath);
    // Decodes embedded picture text into image; false with a log line naming the failed step.
    static bool decodeEmbedded(const std::string& base64Text, Image& image, const std::string& nameForLog);

    // Inflated pictures beyond this are refused: particle pictures are small, and the
    // compressed stream's own size claims are not trusted.
    static constexpr std::size_t kMaxInflatedBytes = std::size_t{64} << 20;
};

}  // namespace eng
