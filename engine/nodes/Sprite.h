#pragma once
// A textured quad: a picture, a rectangle of one, or a sprite frame. Draws through the
// renderer's quad batch, so neighbouring sprites of one texture and blend share a draw call.
#include "engine/nodes/Node.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"

#include <string>

namespace eng {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    static Sprite* create();
    // The picture from the texture cache (found through FileUtils); nullptr when it cannot load.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // Rectangle of the texture shown, in points; also sets the content size.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size{});
    const Rect& getTextureRect() const { return textureRect_; }
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return program_.get(); }

    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void setOpacityModifyRGB(bool modify) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The quad in node space, as it will be drawn.
    const V3F_C4B_T2F_Quad& getQuad() const { return quad_; }

    void draw() override;

  protected:
    Sprite();
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    void updateQuadVertices();
    void updateQuadTexCoords();
    void updateQuadColor();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> spriteFrame_;
    Rect textureRect_;
    bool rectRotated_ = false;
    bool flipX_ = false, flipY_ = false;
    bool opacityModifyRGB_ = true;
    BlendFunc blendFunc_;
    // Held, so a shader cache purge leaves the sprite a working program.
    RefPtr<GLProgram> program_;
    // Where the trimmed picture sits in its untrimmed box: the frame's offset, then flipped.
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    V3F_C4B_T2F_Quad quad_{};
};

}  // namespace eng
