#pragma once
// A texture that drawing can go into (Renderer::pushRenderTarget): render textures and the
// captures of grid effects. Its framebuffer is the back end's, made when first drawn into,
// made again for a texture given a new name (a reload) or in a new context, and given back
// when the target changes texture or goes. The viewport is the whole texture.
#include "engine/base/RefPtr.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <vector>

namespace eng {

class OffscreenTarget {
  public:
    explicit OffscreenTarget(bool withDepth = false) : withDepth_(withDepth) {}
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // The texture drawn into; another one (or none) gives the framebuffer back first.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    bool hasDepth() const { return withDepth_; }

    // Makes the framebuffer when this context has none for the texture as it is now: false
    // (with a log line) when there is no texture or the framebuffer cannot be complete.
    bool prepare();
    // Clears the whole texture to transparent; what drawing goes into stays as it is.
    bool clearStorage();
    // The texture's pixels, RGBA, rows from the bottom; false without a framebuffer of this
    // context or when the read fails. The caller flushes what was drawn into it first.
    bool readPixels(std::vector<uint8_t>& bottomUpRgba) const;
    // Where drawing goes while the target is pushed.
    TargetBinding binding() const;
    // Whether the framebuffer is made and of this context, so that what was drawn into the
    // texture is still there.
    bool isCurrent() const;

  private:
    void releaseFramebuffer();

    RefPtr<Texture2D> texture_;
    bool withDepth_ = false;
    unsigned framebuffer_ = 0, depthBuffer_ = 0;
    // The texture name the framebuffer draws into and the context it was made in: a reloaded
    // texture has a name of its own, and after a context loss the old names are dead (and may
    // come back as someone else's).
    unsigned attachedTexture_ = 0;
    unsigned long long generation_ = 0;
};

}  // namespace eng
