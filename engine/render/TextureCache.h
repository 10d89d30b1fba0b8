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
#include <vector>

namespace eng {

class Image;

class TextureCache {
  public:
    static TextureCache& getInstance();

    // The picture's texture, loaded on first use; nullptr (and a log line) when the name finds
    // no file or the file does not decode. Inside a DeferredUploads scope every picture whose
    // header is sound gives a deferred texture at once (see Texture2D::createDeferred).
    Texture2D* addImage(const std::string& filename);
    // A texture of a picture decoded in memory; it keeps the pixels to come back after a loss,
    // or, given recreate, comes back through it instead and keeps nothing.
    Texture2D* addImage(const Image& image, const std::string& key,
                        Texture2D::RecreateFunction recreate = {});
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

    // The time of one theme build: the render thread makes nodes while the decode workers
    // work, instead of waiting for each picture where it is asked for. finish() (or the end
    // of the outermost scope) uploads every deferred texture: the pictures decoded by then
    // first, then those still queued (decoded here), then those a worker is still on, band by
    // band as the worker finishes their rows.
    class DeferredUploads {
      public:
        DeferredUploads();
        ~DeferredUploads();
        DeferredUploads(const DeferredUploads&) = delete;
        DeferredUploads& operator=(const DeferredUploads&) = delete;
        // The textures whose files did not decode after all: they are transparent, and the
        // maker of the scene drops what shows them.
        std::vector<RefPtr<Texture2D>> finish();
    };

    std::size_t textureCount() const { return textures_.size(); }
    // Bytes of GL storage of the cached textures.
    std::size_t totalBytes() const;

  private:
    TextureCache() = default;
    std::vector<RefPtr<Texture2D>> resolveDeferred();

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    LoadObserver loadObserver_;
    int deferringScopes_ = 0;
    std::vector<RefPtr<Texture2D>> deferred_;
};

}  // namespace eng
