#pragma once
// The parameters of the animated-text styles read from one text description file. A new
// TextInfo holds the values the styles use when a file says nothing about an action; an action
// element that is present replaces every member of its action, a missing attribute by 0 or "".
#include "engine/base/Ref.h"

#include <string>

struct ColorAction {
    float fDuration = 0.8f;
    int nNum = 3;
    // Three "r,g,b" colours (0 to 255) as written in the file; not parsed here.
    std::string strColor = "99,238,23, 232,82,17, 60,132,198";
};

struct PositionAction {
    float fDuration = 0.8f;
    int nMoveByX = 80;
    int nMoveByY = 80;
};

struct ScaleAction {
    float fDuration = 0.8f;
    float fScaleTo = 1.6f;
};

struct RotationAction {
    float fDuration = 0.8f;
    int nRotateBy = 60;
};

struct FadeAction {
    float fDuration = 0.8f;
};

struct WaveAction {
    float fDuration = 0.8f;
    int nNum = 1;
    float fAmplitude = 8.0f;
};

struct ColorFlowAction {
    float fDuration = 0.2f;
    int nNum = 3;
    std::string strColor = "14,175,38, 238,205,136, 142,47,121";
    int nFlag = 2;
    int nFlowWidth = 30;
};

class TextInfo : public eng::Ref {
  public:
    // Autoreleased, with the initial values of every member.
    static TextInfo* create();

    // Non-zero for a file that counts.
    unsigned int nFlag = 0;
    float fMaxDuration = 3.2f;
    ColorAction colorAction;
    PositionAction positionAction;
    ScaleAction scaleAction;
    RotationAction rotationAction;
    FadeAction fadeAction;
    WaveAction waveAction;
    ColorFlowAction colorFlowAction;
};
