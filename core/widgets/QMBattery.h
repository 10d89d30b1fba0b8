#pragma once
// The battery gauge of a theme resource: one grid picture cut into col × row frames, row by
// row. While the device is not charging it shows the frame for the level (frame k for levels
// k × 100 / n up to below (k + 1) × 100 / n, the last one from 100 up); while charging it
// loops over all frames. It polls the battery state the host reported (CBatteryState) once a second.
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

#include <string>

namespace eng {
class Action;
class Sprite;
}  // namespace eng

class QMBattery : public eng::Node {
  public:
    static constexpr float kPollSeconds = 1.0f;
    static constexpr float kSecondsPerDelayUnit = 0.001f;

    // Returned even when the picture cannot be loaded; it then shows nothing.
    static QMBattery* create(const std::string& picture, int width, int height, int col, int row,
                             int duration);
    static QMBattery* create();
    ~QMBattery() override;

    bool initWithResource(const std::string& picture, int width, int height, int col, int row, int duration);
    void onUpdate(float dt);

    void onEnter() override;
    void onExit() override;

    eng::Sprite* getPicture() const { return m_pSprite.get(); }
    eng::Array* getFrames() const { return m_pFrames.get(); }
    bool isChargingShown() const { return m_bChargingShown; }
    int getShownFrame() const { return m_iShownFrame; }

    // The frame of a level among frameCount frames.
    static int frameIndexForLevel(int level, int frameCount);

  private:
    QMBattery() = default;

    eng::RefPtr<eng::Sprite> m_pSprite;
    eng::RefPtr<eng::Array> m_pFrames;
    eng::RefPtr<eng::Action> m_pChargingAction;
    bool m_bChargingShown = false;
    int m_iShownFrame = 0;
};
