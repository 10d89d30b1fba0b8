#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace eng {

namespace {

constexpr const char* kTag = "TextureCache";

// A picture is paid for from the budget of the theme build asking for it, once per build.
bool spendPicture(const std::string& key, std::size_t bytes) {
    if (!SceneBudget::current()) return true;
    if (key.empty()) return SceneBudget::spend(SceneBudget::Resource::TextureBytes, bytes, "a picture");
    return SceneBudget::spendTextureOnce(key, bytes, "picture " + key);
}

}  // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (filename.empty()) return nullptr;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(filename);
    if (fullPath.empty()) {
        ENG_LOG_ERROR(kTag, "picture not found: %s", filename.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(fullPath); it != textures_.end())
        return spendPicture(fullPath, it->second->byteSize()) ? it->second.get() : nullptr;
    if (loadObserver_) loadObserver_(fullPath);
    int width = 0, height = 0;
    const bool sized =
        (deferringScopes_ > 0 || SceneBudget::current()) && Image::peekFileSize(fullPath, width, height);
    // A picture is refused before it is decoded when its header shows it does not fit.
    if (sized && !spendPicture(fullPath, std::size_t(width) * std::size_t(height) * 4)) return nullptr;
    if (deferringScopes_ > 0 && sized) {
        if (Texture2D* texture = Texture2D::createDeferred(fullPath, width, height)) {
            textures_[fullPath] = texture;
            deferred_.push_back(texture);
            return texture;
        }
    }
    Image image;
    // Decoded ahead on a worker when a theme build listed it; else (or when that failed) here.
    if (!DecodedImageCache::getInstance().take(fullPath, image) && !image.initWithImageFile(fullPath))
        return nullptr;
    if (!spendPicture(fullPath, image.getDataLen())) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    texture->setSourceFile(fullPath);
    textures_[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key,
                                  Texture2D::RecreateFunction recreate) {
    if (!key.empty())
        if (auto it = textures_.find(key); it != textures_.end())
            return spendPicture(key, it->second->byteSize()) ? it->second.get() : nullptr;
    if (!spendPicture(key, image.getDataLen())) return nullptr;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return nullptr;
    if (recreate)
        texture->setRecreateFunction(std::move(recreate));
    else
        texture->keepPixels(image.pixels());
    if (!key.empty()) textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::addImageData(const uint8_t* data, std::size_t size, const std::string& key) {
    // addImage checks the key as well, but only after the decoding that a hit here saves.
    if (!key.empty())
        if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Image image;
    if (!image.initWithImageData(data, size)) {
        ENG_LOG_ERROR(kTag, "cannot decode the picture data for %s", key.c_str());
        return nullptr;
    }
    return addImage(image, key);
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
    if (fullPath.empty()) return nullptr;
    auto it = textures_.find(fullPath);
    return it != textures_.end() ? it->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The walk goes on after a match, since one texture may be stored under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // The name is resolved to a path only when no entry has the key exactly as given.
    if (textures_.erase(key)) return;
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(key);
    if (!fullPath.empty()) textures_.erase(fullPath);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. A texture still waiting in deferred_ has at
        // least 2 and stays.
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::reloadAllTextures() {
    // Also drops the renderer's buffers and cached bindings, which the lost context took along.
    Renderer::getInstance().invalidateGLObjects();
    // Pictures and kept pixels first: textures that redraw themselves may draw those.
    std::vector<Texture2D*> redrawn;
    const std::vector<Texture2D*> live = Texture2D::liveTextures();
    for (Texture2D* texture : live) {
        if (texture->getSourceFile().empty() && !texture->hasKeptPixels() && texture->hasRecreateFunction()) {
            redrawn.push_back(texture);
            continue;
        }
        if (!texture->reload())
            ENG_LOG_WARN(kTag, "a %dx%d texture did not come back", texture->getPixelsWide(),
                         texture->getPixelsHigh());
    }
    for (Texture2D* texture : redrawn) texture->reload();
    ENG_LOG_INFO(kTag, "reloaded %zu textures", live.size());
}

std::vector<RefPtr<Texture2D>> TextureCache::resolveDeferred() {
    using Holding = DecodedImageCache::Holding;
    DecodedImageCache& decodes = DecodedImageCache::getInstance();
    std::vector<RefPtr<Texture2D>> failed;
    // Each failure once, also for a texture resolved early (at its first use) or by a pass below.
    const auto resolve = [&failed](const RefPtr<Texture2D>& texture) {
        if (!texture->resolveDeferred() && std::find(failed.begin(), failed.end(), texture) == failed.end())
            failed.push_back(texture);
    };
    // Already decoded first, then the queued ones here, while the workers finish theirs. Each
    // picture decoded here gives the workers time to finish more, and taking those gives them
    // room for the next (the decoded pictures they hold are bounded): whenever some are ready,
    // they go up before the next is decoded here.
    const auto resolveReady = [&] {
        if (decodes.readyCount() == 0) return;
        for (const RefPtr<Texture2D>& texture : deferred_)
            if (texture->isDeferred() && decodes.holding(texture->getSourceFile()) == Holding::Ready)
                resolve(texture);
    };
    resolveReady();
    for (Holding wanted : {Holding::Queued, Holding::Nothing})
        for (const RefPtr<Texture2D>& texture : deferred_)
            if (texture->isDeferred() && decodes.holding(texture->getSourceFile()) == wanted) {
                resolve(texture);
                resolveReady();
            }
    for (const RefPtr<Texture2D>& texture : deferred_) resolve(texture);
    deferred_.clear();
    return failed;
}

TextureCache::DeferredUploads::DeferredUploads() {
    // A count rather than a flag, so the end of an inner scope leaves deferring on for the outer
    // one.
    ++getInstance().deferringScopes_;
}

TextureCache::DeferredUploads::~DeferredUploads() {
    // The list of failures is dropped here; a maker that needs it calls finish() itself before the
    // scope ends.
    finish();
    --getInstance().deferringScopes_;
}

std::vector<RefPtr<Texture2D>> TextureCache::DeferredUploads::finish() {
    return getInstance().resolveDeferred();
}

std::size_t TextureCache::totalBytes() const {
    std::size_t bytes = 0;
    // A texture stored under two keys adds its size twice.
    for (const auto& [key, texture] : textures_) bytes += texture->byteSize();
    return bytes;
}

}  // namespace eng
