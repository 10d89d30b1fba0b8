#include "engine/particles/detail/ParticleTextureLoader.h"

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/particles/detail/Base64.h"
#include "engine/particles/detail/ZipUtils.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TiffImage.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <memory>
#include <utility>
#include <vector>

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
    std::string leaf = baseName(name);
    if (leaf != name && !leaf.empty() && leaf != "." && leaf != ".." &&
        FileUtils::resolveInside(directory, leaf, resolved) && FileUtils::getInstance().isFileExist(resolved))
        return resolved;
    return {};
}

// The picture bytes of embedded text: base64, then inflated when compressed. False with a log line.
bool unpackEmbedded(const std::string& base64Text, std::vector<uint8_t>& picture,
                    const std::string& nameForLog) {
    std::vector<uint8_t> packed;
    if (!base64Decode(base64Text, packed) || packed.empty()) {
        ENG_LOG_ERROR(kTag, "particle file %s: textureImageData is not valid base64", nameForLog.c_str());
        return false;
    }
    if (ZipUtils::isGzip(packed.data(), packed.size()) || ZipUtils::isZlib(packed.data(), packed.size())) {
        if (!ZipUtils::inflateMemory(packed.data(), packed.size(), picture,
                                     ParticleTextureLoader::kMaxInflatedBytes)) {
            ENG_LOG_ERROR(kTag, "particle file %s: textureImageData does not inflate", nameForLog.c_str());
            return false;
        }
        return true;
    }
    if (Image::detectFormat(packed.data(), packed.size()) == Image::Format::Unknown) {
        ENG_LOG_ERROR(kTag, "particle file %s: textureImageData is neither compressed nor a picture",
                      nameForLog.c_str());
        return false;
    }
    picture = std::move(packed);
    return true;
}

bool decodePicture(const std::vector<uint8_t>& picture, Image& image, const std::string& nameForLog) {
    TiffImage::registerDecoder();
    if (!image.initWithImageData(picture.data(), picture.size())) {
        ENG_LOG_ERROR(kTag, "particle file %s: the embedded picture does not decode", nameForLog.c_str());
        return false;
    }
    return true;
}

Texture2D* textureFromEmbedded(const std::string& text, const std::string& plistPath) {
    // One decoded picture per definition file, shared by every system made from it.
    const std::string key = plistPath + "#textureImageData";
    TextureCache& cache = TextureCache::getInstance();
    // A cached texture is handed out by addImage, which spends it from the build's budget too.
    if (cache.textureForKey(key)) return cache.addImage(Image(), key);
    std::vector<uint8_t> picture;
    if (!unpackEmbedded(text, picture, plistPath)) return nullptr;
    // The theme's budget refuses a picture before it is decoded when its header gives the size.
    int width = 0, height = 0;
    if ((Image::peekSize(picture.data(), picture.size(), width, height) ||
         TiffImage::peekSize(picture.data(), picture.size(), width, height)) &&
        !SceneBudget::spendTextureOnce(key, std::size_t(width) * std::size_t(height) * 4, "picture " + key))
        return nullptr;
    Image image;
    if (!decodePicture(picture, image, plistPath)) return nullptr;
    // Nothing on disk to reload from after a context loss: the texture decodes the embedded
    // picture again then, rather than keeping a copy of its pixels all along.
    auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(picture));
    Texture2D* texture = cache.addImage(image, key, [kept, plistPath](Texture2D* lost) {
        Image again;
        if (decodePicture(*kept, again, plistPath) && again.getWidth() == lost->getPixelsWide() &&
            again.getHeight() == lost->getPixelsHigh())
            lost->updateWithData(again.getData());
    });
    if (!texture)
        ENG_LOG_ERROR(kTag, "particle file %s: cannot make a texture of the embedded picture",
                      plistPath.c_str());
    return texture;
}

}  // namespace

bool ParticleTextureLoader::decodeEmbedded(const std::string& base64Text, Image& image,
                                           const std::string& nameForLog) {
    std::vector<uint8_t> picture;
    return unpackEmbedded(base64Text, picture, nameForLog) && decodePicture(picture, image, nameForLog);
}

Texture2D* ParticleTextureLoader::load(const Dictionary& dictionary, const std::string& plistPath) {
    const std::string& name = dictionary.stringForKey("textureFileName");
    const std::string& data = dictionary.stringForKey("textureImageData");
    std::string directory = FileUtils::directoryOf(plistPath);
    if (!name.empty()) {
        std::string path = siblingFile(directory, name);
        if (!path.empty()) {
            if (Texture2D* texture = TextureCache::getInstance().addImage(path)) return texture;
            ENG_LOG_WARN(kTag, "particle file %s: texture %s does not load%s", plistPath.c_str(),
                         path.c_str(), data.empty() ? "" : "; using the embedded picture");
        }
    }
    if (!data.empty()) return textureFromEmbedded(data, plistPath);
    ENG_LOG_ERROR(kTag, "particle file %s: no texture (no usable \"%s\" beside it, no embedded picture)",
                  plistPath.c_str(), name.c_str());
    return nullptr;
}

}  // namespace eng
