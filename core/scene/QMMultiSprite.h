#pragma once
// A composite sprite: its parts (clickable sprites, clock hands, clock and battery widgets) as
// children of one node with no size of its own, so the theme scales and places them together.
// Named parts are kept by the scene builder that made them, and found through collection() by
// the missions "SHOW", "HIDE" and "RANDOM" of other parts.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/nodes/Node.h"

class QMMultiSprite : public eng::Node {
  public:
    // The parts are read only while the composite is made (autoreleased).
    static QMMultiSprite* create(eng::Array* parts);
    ~QMMultiSprite() override;

    void initSpr();
    void onEnter() override;
    void onExit() override;

    // Part name → part, of the active scene builder (CSpriteNames): a later
    // part with the same name replaces the earlier entry, and the parts go with their scene.
    static eng::Dictionary* collection();

  private:
    QMMultiSprite() = default;
    eng::Array* m_pParts = nullptr;  // observed during create only
};
