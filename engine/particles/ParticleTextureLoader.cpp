/*
 * Picks the texture for a particle definition, trying a picture file in the definition's directory
 * before the picture embedded in the definition. The embedded route goes through the texture cache
 * first and, on a miss, through base64 decoding, optional inflation and picture decoding, after
 * which the result is cached under a key built from the definition's path. Each failing decode
 * step logs its own line and ends the attempt.
 */
#include "engine/particles/ParticleTextureLoader.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/particles/Base64.h"
#include "engine/particles/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TiffImage.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

constexpr const char* kTag = "ParticleSystem";

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The texture file beside the definition file; names that would leave its directory are tried
// by their last component only (editors sometimes store the author's absolute path).
std::string siblingFile(const std::string& directory, const std::string& name) {
    std::string resolved;
    if (FileUtils::resolveInside(directory, name, resolved) && FileUtils::getInstance().isFileExist(resolved))
        return resolved;
    // For a name such as "/art/fx/star.png" this second try looks for "star.png". It is skipped
    // when the name has no directory part, as that would repeat the first lookup, and when nothing
    // usable remains, as with "fx/" or "../..".
    std::string leaf = baseName(name);
    if (leaf != name && !leaf.empty() && leaf != "." && leaf != ".." &&
        FileUtils::resolveInside(directory, leaf, resolved) && FileUtils::getInstance().isFileExist(resolved))
        return resolved;
    return {};
}

Texture2D* textureFromEmbedded(const std::string& text, const std::string& plistPath) {
    // One decoded picture per definition file, shared by every system made from it.
    const std::string key = plistPath + "#textureImageData";
    TextureCache& cache = TextureCache::getInstance();
    // A hit returns before any decoding, and the text is not compared: the path alone decides
    // which picture is shared.
    if (Texture2D* cached = cache.textureForKey(key)) return cached;
    Image image;
    if (!ParticleTextureLoader::decodeEmbedded(text, image, plistPath)) return nullptr;
    // Nothing on disk to reload from after a context loss: the cache's texture keeps its pixels.
    Texture2D* texture = cache.addImage(image, key);
    if (!texture)
        ENG_LOG_ERROR(kTag, "particle file %s: cannot make a texture of the embedded picture",
                      plistPath.c_str());
    return texture;
}

}  // namespace

bool ParticleTextureLoader::decodeEmbedded(const std::string& base64Text, Image& image,
                                           const std::string& nameForLog) {
    std::vector<uint8_t> packed;
    if (!base64Decode(base64Text, packed) || packed.empty()) {
        ENG_LOG_ERROR(kTag, "particle file %s: textureImageData is not valid base64", nameForLog.c_str());
        return false;
    }
    std::vector<uint8_t> inflated;
    // Points at whichever buffer holds the picture bytes, so uncompressed data is decoded in place
    // without a copy. Both vectors must outlive the initWithImageData call.
    const std::vector<uint8_t>* picture = &packed;
    if (ZipUtils::isGzip(packed.data(), packed.size()) || ZipUtils::isZlib(packed.data(), packed.size())) {
        if (!ZipUtils::inflateMemory(packed.data(), packed.size(), inflated, kMaxInflatedBytes)) {
            ENG_LOG_ERROR(kTag, "particle file %s: textureImageData does not inflate", nameForLog.c_str());
            return false;
        }
        // The format of inflated data is not checked here; if it is no picture, the decode below
        // fails and logs it.
        picture = &inflated;
    } else if (Image::detectFormat(packed.data(), packed.size()) == Image::Format::Unknown) {
        ENG_LOG_ERROR(kTag, "particle file %s: textureImageData is neither compressed nor a picture",
                      nameForLog.c_str());
        return false;
    }
    // Must come before initWithImageData, so that a TIFF picture finds its decoder.
    TiffImage::registerDecoder();
    if (!image.initWithImageData(picture->data(), picture->size())) {
        ENG_LOG_ERROR(kTag, "particle file %s: the embedded picture does not decode", nameForLog.c_str());
        return false;
    }
    return true;
}

Texture2D* ParticleTextureLoader::load(const Dictionary& dictionary, const std::string& plistPath) {
    const std::string& name = dictionary.stringForKey("textureFileName");
    const std::string& data = dictionary.stringForKey("textureImageData");
    std::string directory = FileUtils::directoryOf(plistPath);
    if (!name.empty()) {
        std::string path = siblingFile(directory, name);
        if (!path.empty()) {
            // A file that exists but does not load is only a warning, and control falls through to
            // the embedded picture if there is one.
            if (Texture2D* texture = TextureCache::getInstance().addImage(path)) return texture;
            ENG_LOG_WARN(kTag, "particle file %s: texture %s does not load%s", plistPath.c_str(),
                         path.c_str(), data.empty() ? "" : "; using the embedded picture");
        }
    }
    // The result is final even when null: textureFromEmbedded has then logged the reason, and the
    // line below would wrongly say that no picture was embedded.
    if (!data.empty()) return textureFromEmbedded(data, plistPath);
    ENG_LOG_ERROR(kTag, "particle file %s: no texture (no usable \"%s\" beside it, no embedded picture)",
                  plistPath.c_str(), name.c_str());
    return nullptr;
}

}  // namespace eng
