#pragma once
// The common base of every animated text label. The string is rendered by an engine TTF label
// (never a child) into an off-screen render texture, together with the masks of the styles
// that use one, and the result is shown as one sprite child, the text image (tag 0, z 1),
// centred on the label's position. Styles animate by re-rendering the image on a timer, by
// moving masks across it or by running actions on the label. A touchable label can be dragged
// with one finger; when the drag ends, its resting position goes to the host as fractions of
// the window.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Fonts.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {
class LabelTTF;
class RenderTexture;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace eng

// The style of an animated label; the names are in CEffectAdapter's table.
enum LabelType : int32_t {
    kLabelColorChange = 0,
    kLabelLeftColorFlowChange = 1,
    kLabelRightColorFlowChange = 2,
    kLabelPositionChange = 3,
    kLabelFadeChange = 4,
    kLabelRotateChange = 5,
    kLabelScaleChange = 6,
    kLabelColorLeftFlow = 7,
    kLabelColorRightFlow = 8,
    kLabelDoubleSideFlow = 9,
    kLabelOpacityMask = 10,
    kLabelColorMask = 11,
    kLabelPinkTransform = 12,
    kLabelRainbowRotation = 13,
    kLabelPlainText = 14,
    kLabelNotSet = 15,
};

class CLabelBase : public eng::Node, public eng::TouchDelegate {
  public:
    // Masks multiply the text beneath them: colour and alpha alike.
    static constexpr eng::BlendFunc kMaskBlend{eng::kBlendDstColor, eng::kBlendZero};
    static constexpr int kTextSpriteTag = 0;
    static constexpr int kTextSpriteZOrder = 1;
    static constexpr std::size_t kMaskBatchCapacity = 29;

    // Autoreleased; nullptr when the TTF label cannot be made.
    static CLabelBase* create(const std::string& text, bool touchable, const std::string& fontName,
                              float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment);
    ~CLabelBase() override;

    // --- text ---
    virtual bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                                const eng::Size& dimensions, eng::TextHAlignment alignment);
    // A size for a 720 × 1280 design: scaled to the screen, the wrap width worked out again.
    virtual void setFontSize(float size);
    virtual void setString(const std::string& text);
    virtual void setFontName(const std::string& fontName);

    // --- animation ---
    virtual void startAnimation();
    virtual void stopAnimation();
    // One tick of the style's timer.
    virtual void execAnimation(float dt);
    // The mask picture (through the engine's search paths); false for an empty path or a
    // picture that cannot be loaded.
    virtual bool setMask(const std::string& path);
    // Takes effect at the next startAnimation.
    virtual void setAnimationInterval(float seconds);

    // --- position and rendering ---
    // Position as fractions of the director's window size.
    virtual float getXPosition();
    virtual float getYPosition();
    // Renders the text image again (and rebuilds the masks when the text size changed).
    virtual void updateLabel();
    virtual void updateMask();
    // The sprite of the rendered text, or nullptr for an empty text size. While the text size
    // stays the same, the text is drawn again into the texture the current text image shows
    // and that image is returned; otherwise a new (autoreleased) sprite.
    virtual eng::Sprite* getTextSprite();

    // --- dragging ---
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    virtual void registerWithTouchDispatcher();
    void onEnter() override;
    void onExit() override;
    // Draws the text image again first when a lost GL context took its content.
    void visit() override;

    // Reports a position to the host: x / window width and 1 − y / window height, as "%f".
    void updatePosition(float x, float y);
    // Takes effect at the next render of the text image.
    void setMaskShow(bool show) { maskShow = show; }
    int32_t getLabelType() const { return labelType; }
    void setLabelType(int32_t type) { labelType = type; }

    // --- state, for callers and tests ---
    int32_t getTextWidth() const { return textWidth; }
    int32_t getTextHeight() const { return textHeight; }
    float getAnimationInterval() const { return animationInterval; }
    bool isMaskShow() const { return maskShow; }
    bool isTouchable() const { return touchable; }
    bool isDragging() const { return dragging; }
    const eng::Vec2& getBasePosition() const { return basePosition; }
    float getFontSize() const { return fontSize; }
    const std::string& getFontName() const { return fontName; }
    const std::string& getText() const { return text; }
    eng::LabelTTF* getTTFLabel() const { return ttfLabel.get(); }
    eng::SpriteBatchNode* getMaskBatch() const { return maskBatch.get(); }
    // The text image child (tag 0), or nullptr.
    eng::Sprite* getTextImage() const;
    // How many times the text image has been drawn.
    unsigned getTextRenderCount() const { return m_textRenders; }

    // Tests watch the texts handed to the host's "reflashPosistion" (with or without a VM).
    using PositionObserver = std::function<void(const std::string& x, const std::string& y)>;
    static void setPositionObserver(PositionObserver observer);

  protected:
    explicit CLabelBase(bool touchable);
    // How a mask style starts out: its mask shows only while it animates.
    enum class MaskAtStart { Shown, Hidden };
    // What every create() does with the label it made: initialised with the text (nullptr, and
    // the label gone, when that fails), then autoreleased.
    template <class Label>
    static Label* finishCreate(Label* label, const std::string& text, const std::string& fontName,
                               float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment,
                               MaskAtStart mask = MaskAtStart::Shown) {
        if (!label->initWithString(text, fontName, fontSize, dimensions, alignment)) {
            label->release();
            return nullptr;
        }
        if (mask == MaskAtStart::Hidden) label->setMaskShow(false);
        label->autorelease();
        return label;
    }
    // The mask styles' start and stop: the mask shows while the tick timer runs, and the label
    // rests at its base position when stopped.
    void startMaskTicks();
    void stopMaskTicks();
    // The text image as the base draws it, with drawMasks (if any) run after the text inside the
    // render texture; nullptr for an empty text size or when the render texture cannot be made.
    eng::Sprite* renderTextSprite(const std::function<void()>& drawMasks);
    // Draws a mask sprite into the render texture being drawn, multiplying the text.
    static void drawMask(eng::Sprite* mask);
    // The mask texture's size in points (zero without a mask batch).
    eng::Size maskTextureSize() const;
    // The styles whose text is a child node moved by an action on the label (types 3, 5 and 6)
    // have no text image: the text size is the child's, truncated.
    void setTextSize(const eng::Size& size);
    // Their TTF label, a direct child at the label's origin (z-order 0); nullptr when it cannot
    // be made.
    eng::LabelTTF* addTextChild(const std::string& text, const std::string& fontName, float fontSize,
                                const eng::Size& dimensions, eng::TextHAlignment alignment);
    // A render texture of this label comes back after a context loss by being drawn again at
    // the label's next visit (redrawLostContent), not from a copy read back at every end().
    void redrawnAfterLoss(eng::RenderTexture* target);
    // Draws what a lost context took: the text image. A style with render textures of its own
    // draws those first.
    virtual void redrawLostContent();

    int32_t textWidth = 0;
    int32_t textHeight = 0;
    float animationInterval = 0.1f;
    bool maskShow = true;
    bool touchable = false;
    bool dragging = false;
    eng::Vec2 touchOffset;
    eng::Vec2 basePosition;
    eng::RefPtr<eng::LabelTTF> ttfLabel;
    eng::RefPtr<eng::SpriteBatchNode> maskBatch;
    int32_t labelType = kLabelNotSet;
    float fontSize = 24.0f;
    std::string fontName;
    std::string text;

  private:
    // The render texture of the text image for the current text size, drawn into again on
    // every tick so that an animated label allocates nothing while its text stays the same.
    eng::RenderTexture* textTargetFor(int width, int height);
    // Lets go of the text image's render texture. Its content is redrawn by this label after a
    // context loss, not read back at every render; one that someone else still holds is read
    // back once here, so it comes back after a loss without the label.
    void releaseTextTarget();

    bool m_registeredForTouches = false;
    eng::RefPtr<eng::RenderTexture> m_textTarget;
    // The label as the text image's recreate function sees it: cleared when the label goes,
    // as the texture may outlive it.
    std::shared_ptr<CLabelBase*> m_selfLink;
    bool m_textLost = false;
    unsigned m_textRenders = 0;
};
