#pragma once
// One straight segment of the pattern unlock's drawing: the rubber band that follows the
// finger, or a finished segment between two dots. Both points are in the coordinate space the
// pattern layer draws its lines in (its parent's).
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"

class CLine : public eng::Node {
  public:
    // Both points (0, 0); autoreleased.
    static CLine* create();
    ~CLine() override;

    eng::Vec2 m_start;
    eng::Vec2 m_end;

  protected:
    CLine() = default;
};
