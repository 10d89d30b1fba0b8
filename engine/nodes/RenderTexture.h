#pragma once
// An off-screen picture: a colour texture that nodes draw into between begin() and end(). Begins nest: a
// render texture begun while another one is drawing (or a director step run inside an export) draws into the
// innermost one, and end() gives the outer one back. Drawing uses the window's coordinates: point (x, y)
// lands on texture pixel (x, y). The texture's rows start at the bottom, so its sprite is shown flipped in y.
//
// After a context loss the framebuffer is remade on the next begin(), and the content comes
// back from the pixels kept at the last end() (small textures, by default) or from the
// texture's recreate function. Keeping costs a read back at every end(); an owner that can draw
// the content again turns it off and sets the recreate function instead.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Texture2D.h"

#include <string>
#include <vector>

namespace eng {

class Image;
class Sprite;

class RenderTexture : public Node {
  public:
    // Textures up to this many pixels keep a copy of their content at each end() by default.
    static constexpr int kKeepContentMaxPixels = 1024 * 1024;

    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 bool withDepthBuffer = false);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture (begin with clear, end).
    void clear(float r, float g, float b, float a);
    bool isBegun() const { return begun_; }

    Texture2D* getTexture() const { return target_.getTexture(); }
    // The sprite that shows the texture (flipped in y); a child of this node.
    Sprite* getSprite() const { return sprite_; }

    // Premultiplied RGBA, rows from the top of the picture.
    bool readPixels(std::vector<uint8_t>& rgba) const;
    // A new image of the content, autoreleased; nullptr on failure.
    Image* newImage() const;
    // PNG or JPEG by the file's extension (any case), through a temporary name.
    bool saveToFile(const std::string& path) const;

    // Whether end() keeps a copy of the content for reloading after a context loss. Turning it
    // off drops the copy kept so far, which would bring back stale content.
    void setKeepContent(bool keep);
    bool isKeepContent() const { return keepContent_; }
    // Keeps a copy of the current content once (for a texture its redrawing owner lets go of).
    bool keepCurrentContent();

    void visit() override;

  private:
    explicit RenderTexture(bool withDepthBuffer) : target_(withDepthBuffer) {}
    bool initWithSize(int width, int height, Texture2D::PixelFormat format);
    bool readFramebuffer(std::vector<uint8_t>& bottomUpRgba) const;

    OffscreenTarget target_;
    Sprite* sprite_ = nullptr;  // owned as a child
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    bool begun_ = false;
    bool keepContent_ = true;
};

}  // namespace eng
