#pragma once
// The date of the clock layer: "%d月%d日  周%s" (month, day, two blanks, weekday) in a large
// label scaled with the screen, refreshed every minute and rebuilt on each entry.
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

#include <ctime>
#include <string>

namespace eng {
class LabelTTF;
}

class QMNewDate : public eng::Node {
  public:
    static constexpr float kRefreshSeconds = 60.0f;

    static QMNewDate* create();
    ~QMNewDate() override;

    eng::String* getCurrentTime();
    void onUpdate(float dt);

    void onEnter() override;
    void onExit() override;

    eng::LabelTTF* getLabel() const { return m_pLabel.get(); }

    static std::string dateText(const std::tm& time);

  private:
    QMNewDate() = default;

    eng::RefPtr<eng::LabelTTF> m_pLabel;
};
