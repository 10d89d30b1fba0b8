#pragma once
// What the three analogue hands share: an empty sprite holding the hand picture, turned about
// the picture's pivot. The picture is drawn pointing to 3 o'clock and is turned by −90°, so a
// hand rotation of 0 points to 12; each tick reads the local time and turns the hand (not the
// picture) clockwise to the angle of its kind.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

class QMClockHand : public eng::Sprite {
  public:
    static constexpr float kRefreshSeconds = 1.0f;
    static constexpr float kPictureRotation = -90.0f;

    ~QMClockHand() override;

    bool init() override;
    void bindSprite(eng::Sprite* picture, float pivotX, float pivotY);
    void updateTime();
    void MutUpdate(float dt);
    eng::Sprite* getSprite() const { return m_pSprite.get(); }

    int getHour() const { return m_iHour; }
    int getMinute() const { return m_iMinute; }
    int getSecond() const { return m_iSecond; }

    // Whole degrees clockwise from 12 for the time last read.
    virtual int angle() const = 0;

  protected:
    // Hour and second hands start ticking once their picture is bound, the minute hand as soon
    // as it is initialised.
    explicit QMClockHand(bool ticksOnBind) : m_bTicksOnBind(ticksOnBind) {}
    void scheduleTicks();

    bool m_bTicksOnBind;

    eng::RefPtr<eng::Sprite> m_pSprite;
    int m_iHour = 0;
    int m_iMinute = 0;
    int m_iSecond = 0;
};
