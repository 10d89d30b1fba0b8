#pragma once
// Turns modifier files into engine actions for the scene builder. COrinSence's modifier
// operations (creatModifierFromXmlPath, GeneralOutActions, GeneralModifier and the anchor step
// onCallbackSetAnchorPoint) forward here, so every caller — sprites, composite parts, click
// items and cycling backgrounds — goes through this one class.
//
// Design sizes are the theme's (the root file's "width" and "height"); cycling backgrounds
// pass 0, 0 and no target. Returned actions are autoreleased: a caller runs or retains them.
//
// Modifier trees nest as deep as their file does, so the tree is walked with an explicit work
// stack. Nested sequences inside sequences and parallel groups inside parallel groups are
// spliced into one engine action, a loop of a loop is one loop and a group of one action is
// that action: the result runs the same, and a deep file does not become an equally deep chain
// of engine actions. Groups that cannot be spliced (sequences and parallel groups in turn) are
// refused beyond 12,000 levels, where running them would strain the render thread's stack.
#include <string>

namespace eng {
class Array;
class FiniteTimeAction;
class Node;
}  // namespace eng

class CModifierXml;
class CQMSprite;

class CModifierActionBuilder {
  public:
    // Loads the modifier file at path and returns the action of the root's first child that
    // yields one; nullptr for an empty path, an unreadable file or a file that yields nothing.
    static eng::FiniteTimeAction* creatModifierFromXmlPath(const std::string& path, eng::Node* target,
                                                           float designWidth, float designHeight);
    // One action per child modifier of tree that yields one, in child order (autoreleased array
    // of eng::FiniteTimeAction). A child of unknown type logs one error line and yields nothing.
    static eng::Array* GeneralOutActions(CModifierXml* tree, eng::Node* target, float designWidth,
                                         float designHeight);
    // Loads, records as the sprite's initializing action (and the frame action as its
    // initializing frame action) and runs both; false and nothing run when the file yields none.
    static bool GeneralModifier(const std::string& path, CQMSprite* sprite,
                                eng::FiniteTimeAction* frameAction, float designWidth, float designHeight);
    // The anchor step of rotations and scales: [node, anchor x text, anchor y text, x text, y text].
    // Moves the node's anchor to (anchor x, anchor y) once (tag 1 marks a fixed anchor) and
    // re-places the node from its converted position.
    static void onCallbackSetAnchorPoint(eng::Array* arguments);

    // The tag of a node whose anchor is fixed: the anchor step leaves it alone.
    static constexpr int kAnchorFixedTag = 1;

  private:
    static eng::Array* buildChildren(CModifierXml* tree, eng::Node* target, float designWidth,
                                     float designHeight, const std::string& file);
};
