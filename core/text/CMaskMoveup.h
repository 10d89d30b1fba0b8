#pragma once
// A strip of the mask picture tiled top to bottom (every other tile turned over, so the tiles
// join seamlessly) covers the text and slides up and down by one tile height, 8 points a tick
// (type 11). The strip is rendered once per mask or text size, not per tick.
#include "core/text/CLabelBase.h"
#include "engine/base/RefPtr.h"

class CMaskMoveup : public CLabelBase {
  public:
    static constexpr float kStep = 8;

    static CMaskMoveup* create(const std::string& text, bool touchable, const std::string& fontName,
                               float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment);
    ~CMaskMoveup() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;
    eng::Sprite* getTextSprite() override;

    eng::Sprite* getStripSprite() const { return stripSprite.get(); }
    bool isMovingUp() const { return movingUp; }
    int32_t getTileWidth() const { return tileWidth; }
    int32_t getTileHeight() const { return tileHeight; }

  protected:
    explicit CMaskMoveup(bool touchable);
    void redrawLostContent() override;

    bool movingUp = true;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    eng::RefPtr<eng::Sprite> stripSprite;

  private:
    // Draws the tiles into the strip's render texture.
    void drawStrip();

    eng::RefPtr<eng::RenderTexture> m_strip;
};
