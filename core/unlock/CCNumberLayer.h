#pragma once
// The PIN keypad: the unlock control of lock type 3 and the second way in of lock type 2 (the
// pattern layer slides it in). Digit keys 1-9 and 0, a delete key, and an indicator above them
// showing how many digits are entered. When a touch is released with at least four digits
// entered, they are compared with the PIN the host stores ("getPasswordN"): a match asks the
// host to unlock ("end"), a mismatch clears the digits, shakes the indicator and declines
// touches for 0.7 s. Every key press vibrates.
//
// Layout numbers are in a 1080 × 1920 design; the layer is scaled by scale1080And1920R(). The
// stored PIN is read at the moment of comparison and never kept or logged; a cancelled touch
// clears the digits entered so far.
#include "core/unlock/CUnlockCode.h"

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class CCCancelNode;
class CCCodeHintNode;
class CCNumberNode;

class CCNumberLayer : public eng::Layer {
  public:
    static constexpr int kKeyCount = 10;
    static constexpr float kKeySpacing = 233;
    static constexpr int kMinCheckDigits = 4;
    static constexpr int kMaxCodeDigits = 8;
    static constexpr float kLockSeconds = 0.7f;
    // Results of codePass.
    enum { kCodeTooShort = 0, kCodeMatch = 1, kCodeMismatch = 2 };

    // An initialised layer (autoreleased), or nullptr.
    static CCNumberLayer* create();
    // Anchor (0, 0), at position, scaled to the design: qmp(0.2, 0.8) for lock type 3.
    static CCNumberLayer* createPlaced(const eng::Vec2& position);
    ~CCNumberLayer() override;

    void initData();
    static eng::Vec2 getLinkNodePosition(int i);
    // The touch area in the layer's node space: origin (0, −190), 700 × 890.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;
    int getCodeLen() const { return static_cast<int>(m_code.length()); }
    // kCodeTooShort below four digits (the host is not asked); else the host's PIN is read now
    // and compared: kCodeMatch or kCodeMismatch.
    int codePass() const;
    void Vibrate();
    void lock() { m_bLocked = true; }
    void unlock(float dt);
    bool isLocked() const { return m_bLocked; }
    void finish();
    void addLinkUnlockLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    // --- state, for the scene and tests -------------------------------------------------------
    eng::Array* getKeys() const { return m_pKeys.get(); }
    // The key of a digit (0-9), or nullptr.
    CCNumberNode* getKeyForDigit(int digit) const;
    eng::Sprite* getHintSprite() const { return m_pHintSprite.get(); }
    CCCodeHintNode* getCodeHint() const { return m_pCodeHint.get(); }
    CCCancelNode* getDeleteKey() const { return m_pDeleteKey.get(); }

  protected:
    CCNumberLayer() = default;
    bool init() override;

  private:
    void resetSelectedKeys();

    eng::RefPtr<eng::Array> m_pKeys;
    eng::RefPtr<eng::Sprite> m_pHintSprite;
    eng::RefPtr<CCCodeHintNode> m_pCodeHint;
    eng::RefPtr<CCCancelNode> m_pDeleteKey;
    CUnlockCode m_code{kMaxCodeDigits};
    bool m_bLocked = false;
};
