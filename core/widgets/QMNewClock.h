#pragma once
// The time of the clock layer (lock types 1, 2 and 3): "HH:MM" from the small packaged digit
// atlas "num2.png" (cells ". / 0 1 … 9 :"), scaled with the screen, refreshed every 3 s. Its
// children are rebuilt each time it enters the stage.
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

namespace eng {
class LabelAtlas;
}

class QMNewClock : public eng::Node {
  public:
    static constexpr const char* kAtlas = "num2.png";
    static constexpr int kCellWidth = 12;
    static constexpr int kCellHeight = 32;
    static constexpr char kFirstCharacter = '.';
    static constexpr float kRefreshSeconds = 3.0f;

    static QMNewClock* create();
    ~QMNewClock() override;

    eng::String* getCurrentTime();
    void onUpdate(float dt);

    void onEnter() override;
    void onExit() override;

    eng::LabelAtlas* getAtlas() const { return m_pAtlas.get(); }

  private:
    QMNewClock() = default;

    eng::RefPtr<eng::LabelAtlas> m_pAtlas;
};
