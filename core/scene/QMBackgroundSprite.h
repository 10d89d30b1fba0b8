#pragma once
// A background that cycles through pictures. Without a modifier action each picture in turn
// comes to the front, one frame duration apart. With one, the pictures take turns: each waits
// a frame duration, plays the action, hands over to the next and plays the action backwards
// while the next one starts. Cycling runs while the node is on stage.
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace eng {
class FiniteTimeAction;
}

class QMBackgroundSprite : public eng::Node {
  public:
    // frames: engine sprites in file order; action may be none (autoreleased).
    static QMBackgroundSprite* create(eng::Array* frames, float frameDuration, eng::FiniteTimeAction* action);
    ~QMBackgroundSprite() override;

    void onEnter() override;
    void onExit() override;
    // The scheduled frame step (no modifier action).
    void onUpdate(float dt);
    // The modifier step, also its own completion callback.
    void onFinishAction();

    // Takes a picture out of the sequence before it first enters the stage, as if it had never
    // been in the file (its picture did not decode after all).
    void removeFrame(eng::Node* frame);

    int getCurrentIndex() const { return m_iCurrentIndex; }
    int getFrameCount() const { return m_iFrameCount; }
    int getZCounter() const { return m_iZCounter; }
    float getFrameDuration() const { return m_fFrameDuration; }
    eng::Array* getFrames() const { return m_pFrames.get(); }

  private:
    QMBackgroundSprite() = default;
    eng::Node* frameAt(int index) const;

    eng::RefPtr<eng::Array> m_pFrames;
    eng::RefPtr<eng::FiniteTimeAction> m_pAction;
    float m_fFrameDuration = 0;
    int m_iCurrentIndex = 0;
    int m_iFrameCount = 0;
    int m_iZCounter = 0;
    bool m_bFirstStep = true;
};
