#pragma once
// Textures by key: pictures by the full path FileUtils finds for their name, memory textures
// by a key their maker chooses. Holds one reference per texture; removeUnusedTextures drops
// those nobody else holds. After a context loss reloadAllTextures brings back every live
// texture — cached or not, from a file or made in memory — with its content.
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace eng {

class Image;

class TextureCache {
  public:
    static TextureCache& getInstance();

    // The picture's texture, loaded on first use; nullptr (and a log line) when the name finds
    // no file or the file does not decode.
    Texture2D* addImage(const std::string& filename);
    // A texture of a picture decoded in memory; it keeps the pixels to come back after a loss.
    Texture2D* addImage(const Image& image, const std::string& key);
    // Encoded picture bytes (PNG/JPEG, embedded in another file), decoded once per key.
    Texture2D* addImageData(const uint8_t* data, std::size_t size, const std::string& key);

    // By key as stored, else by the full path the name resolves to; nullptr when not cached.
    Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    void purge() { removeAllTextures(); }

    // After a context loss: new GL names and the old content for every live texture.
    void reloadAllTextures();

    // Sees the full path of every picture file the cache decodes (each miss of addImage by
    // name), so a tool or benchmark can list what a build loads. An empty function stops it.
    using LoadObserver = std::function<void(const std::string& fullPath)>;
    void setLoadObserver(LoadObserver observer) { loadObserver_ = std::move(observer); }

    std::size_t textureCount() const { return textures_.size(); }
    // Bytes of GL storage of the cached textures.
    std::size_t totalBytes() const;

  private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    LoadObserver loadObserver_;
};

}  // namespace eng
