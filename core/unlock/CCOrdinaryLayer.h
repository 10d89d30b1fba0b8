#pragma once
// The ordinary unlock: a background picture, a hint below it, and the pull handle on top that
// the user pulls away to unlock. No lock type selects it; the scene builder offers it.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace eng {
class Sprite;
}

class CCQMPullUnlock;

class CCOrdinaryLayer : public eng::Layer {
  public:
    // An initialised layer (autoreleased), or nullptr.
    static CCOrdinaryLayer* create();
    // As the scene builder places it: anchor (0, 0), scaled to the design, at qmp(0.5, 0.8).
    static CCOrdinaryLayer* createPlaced();
    ~CCOrdinaryLayer() override;

    void initData();

    eng::Sprite* getHintSprite() const { return m_pHintSprite.get(); }
    eng::Sprite* getBackground() const { return m_pBackground; }
    CCQMPullUnlock* getPullHandle() const { return m_pHandle; }

    void onEnter() override;
    void onExit() override;

  protected:
    CCOrdinaryLayer() = default;
    bool init() override;

  private:
    eng::RefPtr<eng::Sprite> m_pHintSprite;
    // Owned by the child list.
    eng::Sprite* m_pBackground = nullptr;
    CCQMPullUnlock* m_pHandle = nullptr;
};
