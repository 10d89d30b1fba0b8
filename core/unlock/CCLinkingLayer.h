#pragma once
// The pattern unlock of lock type 2: a 3 × 3 grid of dots the user joins with one finger.
// Each dot entered lights up and vibrates, a thick line joins the dots in order and a rubber
// band follows the finger from the last one. At release the dots' codes, in order, are
// compared with the pattern the host stores ("getPasswordL"): a match asks the host to unlock
// ("end"), a mismatch paints the dots and lines as wrong until the next attempt. When the host
// has a PIN too ("isNumberExists"), a button below the grid slides the PIN keypad in from the
// right and this layer removes itself.
//
// Layout numbers are in a 1080 × 1920 design; the layer is scaled by scale1080And1920R().
// The stored pattern is read at the moment of comparison and never kept or logged; a cancelled
// touch ends its attempt with nothing left behind.
#include "core/unlock/CUnlockCode.h"

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

#include <vector>

namespace eng {
class Action;
class Sprite;
class Touch;
}  // namespace eng

class CCLinkNode;
class CCQMClickSprite;
class CLine;

class CCLinkingLayer : public eng::Layer {
  public:
    static constexpr int kNodeCount = 9;
    static constexpr float kNodeSpacing = 253;
    static constexpr float kNodeSize = 143;
    static constexpr int kMaxCodeDigits = 9;
    static constexpr float kLineWidth = 30;
    static constexpr float kSlideInSeconds = 0.2f;
    static constexpr float kRemoveAfterSeconds = 1.0f;

    // An initialised layer (autoreleased), or nullptr.
    static CCLinkingLayer* create();
    // As the scene builder places it: anchor (0, 0), at qmp(0.2, 0.9), scaled to the design.
    static CCLinkingLayer* createPlaced();
    ~CCLinkingLayer() override;

    void initData();
    void initDrawColor();
    static eng::Vec2 getLinkNodePosition(int i);
    // The touch area in the layer's node space: origin (0, −300), 760 × 1060.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;

    // Host calls.
    bool hasNumber();
    void finish();
    void Vibrate();
    // Asks the host for the stored pattern now and compares it with the entered dots.
    bool codePass() const;

    void addNumberUnlockLayer();
    void removeMe(float dt);

    void onEnter() override;
    void onExit() override;
    // Draws the lines after the layer and its children, in the parent's space.
    void visit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;

    // --- state, for the scene and tests -------------------------------------------------------
    eng::Array* getNodes() const { return m_pNodes.get(); }
    CCLinkNode* getNode(int i) const;
    eng::Array* getLines() const { return m_pLines.get(); }
    CLine* getCurrentLine() const { return m_pCurrentLine.get(); }
    eng::Sprite* getTopSprite() const { return m_pTopSprite.get(); }
    eng::Sprite* getErrorSprite() const { return m_pErrorSprite.get(); }
    CCQMClickSprite* getSwitchButton() const { return m_pSwitchButton.get(); }
    bool isNumberExists() const { return m_bNumberExists; }
    bool isSwitched() const { return m_bSwitched; }
    std::size_t getEnteredLength() const { return m_code.length(); }
    eng::Color3B getLineColor() const;

  protected:
    CCLinkingLayer();
    bool init() override;

  private:
    // The first dot in index order that is not selected and contains the touch.
    CCLinkNode* hitNode(eng::Touch* touch) const;
    void enterNode(CCLinkNode* node);
    void resetSelectedNodes();
    // Ends the attempt without comparing: no digits, no lines, dots back to normal.
    void abandonAttempt();
    void drawLines();

    eng::RefPtr<CLine> m_pCurrentLine;
    eng::RefPtr<eng::Array> m_pLines;
    eng::RefPtr<eng::Array> m_pNodes;
    eng::RefPtr<eng::Sprite> m_pTopSprite;
    eng::RefPtr<eng::Sprite> m_pErrorSprite;
    eng::RefPtr<CCQMClickSprite> m_pSwitchButton;
    eng::RefPtr<eng::Action> m_pSlideInAction;
    bool m_bNumberExists = false;
    bool m_bSwitched = false;
    CUnlockCode m_code{kMaxCodeDigits};
    int m_iRed = 250, m_iGreen = 250, m_iBlue = 250;
    // Vertex scratch of the line drawing, kept so that a steady frame allocates nothing.
    std::vector<eng::Vec2> m_vertices;
};
