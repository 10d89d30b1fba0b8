#include "core/scene/CModifierActionBuilder.h"

#include "core/services/Layout.h"
#include "core/theme/CModifierPointInfo.h"
#include "core/theme/CModifierXml.h"
#include "core/theme/ThemeTables.h"
#include "core/widgets/CQMSprite.h"

#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeOutBLTiles.h"
#include "engine/actions/FadeOutDownTiles.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeOutUpTiles.h"
#include "engine/actions/GridBase.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/PageTurn3D.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/SkewBy.h"
#include "engine/actions/SkewTo.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/SplitCols.h"
#include "engine/actions/SplitRows.h"
#include "engine/actions/TurnOffTiles.h"
#include "engine/actions/Waves3D.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SceneBudget.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTag = "COrinSence";

// Indices into szSpriteModifierType.
enum ModifierKind : std::size_t {
    kParallel = 0,
    kSequence = 1,
    kLoop = 2,
    kPath = 3,
    kRotation = 4,
    kScale = 5,
    kMove = 6,
    kAlpha = 7,
    kDelay = 8,
    kColor = 9,
    kMoveBy = 10,
    kMoveTo = 11,
    kShow = 12,
    kHide = 13,
    kBlink = 14,
    kFadeIn = 15,
    kFadeOut = 16,
    kPlace = 17,
    kBezierTo = 18,
    kBezierBy = 19,
    kSkewTo = 20,
    kSkewBy = 21,
    kJumpTo = 22,
    kJumpBy = 23,
    kFadeOutTRTiles = 24,
    kFadeOutBLTiles = 25,
    kFadeOutUpTiles = 26,
    kFadeOutDownTiles = 27,
    kTurnOffTiles = 28,
    kSplitRows = 29,
    kSplitCols = 30,
    kPageTurn3D = 31,
    kWaves3D = 32,
};
static_assert(kWaves3D + 1 == kSpriteModifierTypeCount);

// An alpha modifier that neither rises nor falls fades over its duration only within these
// bounds; outside them it holds (a fade over the largest float).
constexpr float kHoldFadeMinDuration = 1;
constexpr float kHoldFadeMaxDuration = 10;
// A full turn, written as such, turns twice.
constexpr float kFullTurn = 360;
constexpr float kFullTurnAngle = 720;
// Anything larger is clamped by the grid actions anyway; this only keeps the cast defined.
constexpr float kMaxGridCells = 1 << 20;
// The engine starts, steps and releases a composition through its nested actions recursively,
// a few dozen bytes of stack a level: groups that cannot be spliced are refused beyond this
// nesting, which leaves a wide margin on a 1 MB render thread.
constexpr int kMaxActionNesting = 12000;
// A leaf action is at most a sequence of plain actions.
constexpr int kLeafNesting = 2;

using ActionRef = eng::RefPtr<eng::FiniteTimeAction>;
using ActionList = std::deque<ActionRef>;

bool isReversed(const CModifierXml* modifier) {
    return modifier->getBoolAttribute(attr::Modify("pReverse"));
}

// The built action, or its reverse when the modifier asks for it (nullptr when it has none).
eng::FiniteTimeAction* reversible(eng::FiniteTimeAction* action, const CModifierXml* modifier) {
    if (!action || !isReversed(modifier)) return action;
    return action->reverse();
}

eng::Vec2 positionOf(const CModifierXml* modifier, attr::Modify x, attr::Modify y) {
    return qmp(modifier->getFloatAttribute(x), modifier->getFloatAttribute(y));
}

int gridCells(float value) {
    return value >= 1 ? static_cast<int>(std::min(value, kMaxGridCells)) : 0;
}

eng::GridSize gridSizeOf(const CModifierXml* modifier) {
    const eng::Size size = modifier->getSizeAttribute("pSize");
    return {gridCells(size.width), gridCells(size.height)};
}

std::string formatFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return text;
}

// The call that moves the target's anchor to the rotation or scale centre (content pixels from
// the top-left corner) before the first rotation or scale runs. The four texts are made once,
// so a loop that runs the step every round allocates nothing; the node joins the arguments only
// while the step runs: an array keeping it would hold the sprite that holds the action, and
// neither would ever be released.
eng::FiniteTimeAction* anchorStep(eng::Node* target, float centreX, float centreY) {
    const eng::Size& size = target->getContentSize();
    // An empty sprite has no centre to speak of: it gets the anchor of a missing centre.
    const float ax = size.width > 0 ? centreX / size.width : 0;
    const float ay = 1 - (size.height > 0 ? centreY / size.height : 0);
    const eng::Vec2& position = target->getPosition();
    const float scale = target->getScale();
    constexpr std::size_t kArgumentCount = 5;
    eng::RefPtr<eng::Array> arguments = eng::Array::createWithCapacity(kArgumentCount);
    for (float value : {ax, ay, position.x + centreX * scale, position.y - centreY * scale})
        arguments->addObject(eng::String::create(formatFloat(value)));
    return eng::CallFunc::createWithNode([arguments](eng::Node* node) {
        if (!node) return;
        arguments->insertObject(node, 0);
        CModifierActionBuilder::onCallbackSetAnchorPoint(arguments.get());
        arguments->removeObjectAtIndex(0);
    });
}

// A rotation or a scale (or none) after the anchor step, when there is a sprite to move.
eng::FiniteTimeAction* withAnchorStep(eng::FiniteTimeAction* action, eng::Node* target, float centreX,
                                      float centreY) {
    if (!target) return action;
    return eng::Sequence::create({anchorStep(target, centreX, centreY), action});
}

eng::FiniteTimeAction* alphaAction(const CModifierXml* modifier) {
    const float duration = modifier->getFloatAttribute(attr::Modify("pDuration"));
    const float from = modifier->getFloatAttribute(attr::Modify("pFromAlpha"));
    const float to = modifier->getFloatAttribute(attr::Modify("pToAlpha"));
    if (from > to) return eng::FadeOut::create(duration);
    if (from < to) return eng::FadeIn::create(duration);
    const bool fades = duration >= kHoldFadeMinDuration && duration <= kHoldFadeMaxDuration;
    const float length = fades ? duration : FLT_MAX;
    if (from == 0) return eng::FadeIn::create(length);
    return eng::FadeOut::create(length);
}

eng::FiniteTimeAction* pathAction(const CModifierXml* modifier, const char* fileName) {
    const std::size_t count = modifier->getPointCount();
    if (count == 0) return nullptr;
    if (!eng::SceneBudget::spend(eng::SceneBudget::Resource::PathPoints, count,
                                 std::string("a path of ") + fileName))
        return nullptr;
    const float segment = modifier->getFloatAttribute(attr::Modify("pDuration")) / static_cast<float>(count);
    std::vector<eng::FiniteTimeAction*> moves;
    moves.reserve(count);
    for (std::size_t i = 0; CModifierPointInfo* point = modifier->getPointObject(i); ++i) {
        const eng::Vec2 to =
            qmp(point->getFloatAttribute(attr::Point("x")), point->getFloatAttribute(attr::Point("y")));
        moves.push_back(eng::MoveTo::create(i == 0 ? 0 : segment, to));
    }
    return eng::Sequence::create(moves);
}

eng::BezierConfig bezierOf(const CModifierXml* modifier) {
    // Points beyond the third are ignored; a missing one stays the zero point, unconverted.
    const std::vector<eng::Vec2> points = modifier->getPointListAttribute("p3Points");
    std::array<eng::Vec2, 3> converted{};
    for (std::size_t i = 0; i < converted.size() && i < points.size(); ++i)
        converted[i] = qmp(points[i].x, points[i].y);
    return {converted[0], converted[1], converted[2]};
}

bool isGridEffect(std::size_t kind) {
    return kind >= kFadeOutTRTiles && kind <= kWaves3D;
}

// The cells of the mesh a grid or tile effect will make, as the effect clamps its size.
std::size_t gridEffectCells(const CModifierXml* modifier, std::size_t kind) {
    const auto side = [](int cells) {
        return static_cast<std::size_t>(std::clamp(cells, 1, eng::GridBase::kMaxCellsPerSide));
    };
    if (kind == kSplitRows || kind == kSplitCols)
        return side(modifier->getIntAttribute(attr::Modify("pLine")));
    const eng::GridSize size = gridSizeOf(modifier);
    return side(size.width) * side(size.height);
}

// A grid or tile effect is paid from the scene's budgets: the capture of the window it may hold
// while it runs, and its mesh.
bool spendGridEffect(const CModifierXml* modifier, std::size_t kind, const char* fileName) {
    using eng::SceneBudget;
    const std::string what = std::string("a grid effect of ") + fileName;
    const std::size_t cells = gridEffectCells(modifier, kind);
    if (!SceneBudget::spend(SceneBudget::Resource::GridEffectCells, cells, what)) return false;
    if (SceneBudget::spend(SceneBudget::Resource::GridEffects, 1, what)) return true;
    SceneBudget::refund(SceneBudget::Resource::GridEffectCells, cells);
    return false;
}

// The action of a modifier that has no child modifiers of its own; nullptr when it yields none.
eng::FiniteTimeAction* leafAction(const CModifierXml* m, std::size_t kind, eng::Node* target, float w,
                                  float h, const char* fileName) {
    if (isGridEffect(kind) && !spendGridEffect(m, kind, fileName)) return nullptr;
    const float duration = m->getFloatAttribute(attr::Modify("pDuration"));
    switch (kind) {
        case kPath:
            return pathAction(m, fileName);
        case kRotation: {
            float angle = m->getFloatAttribute(attr::Modify("pToRotation")) -
                          m->getFloatAttribute(attr::Modify("pFromRotation"));
            if (angle == kFullTurn || angle == -kFullTurn) angle = kFullTurnAngle;
            return withAnchorStep(eng::RotateBy::create(duration, angle), target,
                                  m->getFloatAttribute(attr::Modify("pRotationCenterX")),
                                  m->getFloatAttribute(attr::Modify("pRotationCenterY")));
        }
        case kScale: {
            const float s = scalePerfect(w, h);
            eng::FiniteTimeAction* scale =
                reversible(eng::ScaleTo::create(duration, m->getFloatAttribute(attr::Modify("pToScaleX")) * s,
                                                m->getFloatAttribute(attr::Modify("pToScaleY")) * s),
                           m);
            // Reversed, a scale to has no reverse: the anchor step alone is left.
            return withAnchorStep(scale, target, m->getFloatAttribute(attr::Modify("pScaleCenterX")),
                                  m->getFloatAttribute(attr::Modify("pScaleCenterY")));
        }
        case kMove:
            return eng::Sequence::create({eng::MoveTo::create(0, positionOf(m, "pFromX", "pFromY")),
                                          eng::MoveTo::create(duration, positionOf(m, "pToX", "pToY"))});
        case kAlpha:
            return alphaAction(m);
        case kDelay:
            return eng::DelayTime::create(duration);
        case kColor:
            return nullptr;
        case kMoveBy:
            return reversible(eng::MoveBy::create(duration, positionOf(m, "pX", "pY")), m);
        case kMoveTo:
            return reversible(eng::MoveTo::create(duration, positionOf(m, "pX", "pY")), m);
        case kShow:
            return eng::Show::create();
        case kHide:
            return eng::Hide::create();
        case kBlink:
            return eng::Blink::create(duration, m->getIntAttribute(attr::Modify("pTimes")));
        case kFadeIn:
            return reversible(eng::FadeIn::create(duration), m);
        case kFadeOut:
            return reversible(eng::FadeOut::create(duration), m);
        case kPlace:
            return eng::Place::create(positionOf(m, "pX", "pY"));
        case kBezierTo:
            return reversible(eng::BezierTo::create(duration, bezierOf(m)), m);
        case kBezierBy:
            return reversible(eng::BezierBy::create(duration, bezierOf(m)), m);
        case kSkewTo:
            return reversible(eng::SkewTo::create(duration, m->getFloatAttribute(attr::Modify("pSkewX")),
                                                  m->getFloatAttribute(attr::Modify("pSkewY"))),
                              m);
        case kSkewBy:
            return reversible(eng::SkewBy::create(duration, m->getFloatAttribute(attr::Modify("pSkewX")),
                                                  m->getFloatAttribute(attr::Modify("pSkewY"))),
                              m);
        case kJumpTo:
            return reversible(eng::JumpTo::create(duration, positionOf(m, "pX", "pY"),
                                                  m->getFloatAttribute(attr::Modify("pHeight")),
                                                  m->getIntAttribute(attr::Modify("pTimes"))),
                              m);
        case kJumpBy:
            return reversible(eng::JumpBy::create(duration, positionOf(m, "pX", "pY"),
                                                  m->getFloatAttribute(attr::Modify("pHeight")),
                                                  m->getIntAttribute(attr::Modify("pTimes"))),
                              m);
        case kFadeOutTRTiles:
            return reversible(eng::FadeOutTRTiles::create(duration, gridSizeOf(m)), m);
        case kFadeOutBLTiles:
            return reversible(eng::FadeOutBLTiles::create(duration, gridSizeOf(m)), m);
        case kFadeOutUpTiles:
            return reversible(eng::FadeOutUpTiles::create(duration, gridSizeOf(m)), m);
        case kFadeOutDownTiles:
            return reversible(eng::FadeOutDownTiles::create(duration, gridSizeOf(m)), m);
        case kTurnOffTiles:
            return reversible(
                eng::TurnOffTiles::create(duration, gridSizeOf(m),
                                          static_cast<uint32_t>(m->getIntAttribute(attr::Modify("pSeed")))),
                m);
        case kSplitRows:
            return reversible(eng::SplitRows::create(duration, m->getIntAttribute(attr::Modify("pLine"))), m);
        case kSplitCols:
            return reversible(eng::SplitCols::create(duration, m->getIntAttribute(attr::Modify("pLine"))), m);
        case kPageTurn3D:
            return reversible(eng::PageTurn3D::create(duration, gridSizeOf(m)), m);
        case kWaves3D:
            return reversible(
                eng::Waves3D::create(duration, gridSizeOf(m), m->getUIntAttribute(attr::Modify("pWaves")),
                                     m->getFloatAttribute(attr::Modify("pAmplitude"))),
                m);
        default:
            return nullptr;
    }
}

bool isComposition(std::size_t kind) {
    return kind == kParallel || kind == kSequence || kind == kLoop;
}

// Appends src to dst, moving the shorter of the two so that splicing a deep chain of groups
// stays linear overall.
void splice(ActionList& dst, ActionList&& src) {
    if (src.size() > dst.size()) {
        std::swap(dst, src);
        for (auto it = src.rbegin(); it != src.rend(); ++it) dst.push_front(std::move(*it));
    } else {
        for (ActionRef& action : src) dst.push_back(std::move(action));
    }
}

// A group of actions as one engine action: the action itself when there is one. nesting is
// the deepest of the parts and becomes the group's.
eng::FiniteTimeAction* closeGroup(std::size_t kind, const ActionList& parts, int& nesting) {
    if (parts.empty()) return nullptr;
    if (parts.size() == 1) return parts.front().get();
    ++nesting;
    std::vector<eng::FiniteTimeAction*> actions;
    actions.reserve(parts.size());
    for (const ActionRef& action : parts) actions.push_back(action.get());
    if (kind == kParallel) return eng::Spawn::create(actions);
    return eng::Sequence::create(actions);
}

eng::FiniteTimeAction* closeLoop(const ActionList& parts, int& nesting) {
    if (parts.empty()) return nullptr;
    eng::FiniteTimeAction* first = parts.front().get();
    // A loop of a loop is that loop: the inner one never ends for the outer one to restart it.
    if (dynamic_cast<eng::RepeatForever*>(first)) return first;
    auto* interval = dynamic_cast<eng::ActionInterval*>(first);
    // An instant action loops as a group of one, once a frame.
    if (!interval) {
        interval = eng::Sequence::create({first});
        ++nesting;
    }
    ++nesting;
    return eng::RepeatForever::create(interval);
}

// One open modifier of the walk: the tree handed in or a composition inside it, with the
// actions of the children built so far.
struct Level {
    CModifierXml* modifier = nullptr;
    std::size_t kind = kSpriteModifierTypeCount;  // the tree handed in has no kind of its own
    std::size_t nextChild = 0;
    ActionList parts;
    int nesting = 0;  // of the deepest part, in engine actions
};

}  // namespace

eng::Array* CModifierActionBuilder::buildChildren(CModifierXml* tree, eng::Node* target, float w, float h,
                                                  const std::string& file) {
    eng::Array* result = eng::Array::create();
    if (!tree) return result;
    const char* fileName = file.empty() ? "a modifier tree" : file.c_str();

    // The file's actions are counted as they are made; a file that passes the scene's budget is
    // refused whole and gives its count back.
    using eng::SceneBudget;
    const std::size_t actionsBefore =
        SceneBudget::current() ? SceneBudget::current()->spent(SceneBudget::Resource::Actions) : 0;
    const auto refused = [&] {
        if (!SceneBudget::overspent(SceneBudget::Resource::Actions, fileName)) return false;
        SceneBudget::refund(SceneBudget::Resource::Actions,
                            SceneBudget::current()->spent(SceneBudget::Resource::Actions) - actionsBefore);
        return true;
    };

    std::vector<Level> stack;
    stack.push_back(Level{tree, kSpriteModifierTypeCount, 0, {}});
    while (true) {
        Level& level = stack.back();
        CModifierXml* child = level.modifier->getChildObject(level.nextChild);
        if (child) {
            ++level.nextChild;
            const std::size_t kind = child->getModifierType();
            if (kind >= kSpriteModifierTypeCount) {
                const eng::ScopedLogSource source = child->logSource();
                ENG_LOG_ERROR(kTag, "#### Error : unknown modifier type '%s' in %s",
                              child->getAttributeText(attr::Modify("type")).c_str(), fileName);
                continue;
            }
            if (isComposition(kind)) {
                stack.push_back(Level{child, kind, 0, {}});
                continue;
            }
            if (eng::FiniteTimeAction* action = leafAction(child, kind, target, w, h, fileName)) {
                level.parts.emplace_back(action);
                level.nesting = std::max(level.nesting, kLeafNesting);
            }
            if (refused()) return result;
            continue;
        }

        if (stack.size() == 1) break;
        Level finished = std::move(stack.back());
        stack.pop_back();
        Level& parent = stack.back();
        // A group inside a group of its own kind joins it whole.
        if (finished.kind != kLoop && finished.kind == parent.kind) {
            splice(parent.parts, std::move(finished.parts));
            parent.nesting = std::max(parent.nesting, finished.nesting);
            continue;
        }
        int nesting = finished.nesting;
        eng::FiniteTimeAction* closed = finished.kind == kLoop
                                            ? closeLoop(finished.parts, nesting)
                                            : closeGroup(finished.kind, finished.parts, nesting);
        if (nesting > kMaxActionNesting) {
            const eng::ScopedLogSource source = finished.modifier->logSource();
            ENG_LOG_ERROR(kTag, "#### Error : %s nests its groups deeper than %d levels", fileName,
                          kMaxActionNesting);
            return result;
        }
        if (closed) {
            parent.parts.emplace_back(closed);
            parent.nesting = std::max(parent.nesting, nesting);
        }
        if (refused()) return result;
    }

    result->reserve(stack.back().parts.size());
    for (const ActionRef& action : stack.back().parts) result->addObject(action.get());
    return result;
}

eng::Array* CModifierActionBuilder::GeneralOutActions(CModifierXml* tree, eng::Node* target,
                                                      float designWidth, float designHeight) {
    return buildChildren(tree, target, designWidth, designHeight, {});
}

eng::FiniteTimeAction* CModifierActionBuilder::creatModifierFromXmlPath(const std::string& path,
                                                                        eng::Node* target, float designWidth,
                                                                        float designHeight) {
    if (path.empty()) return nullptr;
    eng::RefPtr<CModifierXml> modifiers = CModifierXml::create(false);
    if (!modifiers->loadDataFromFile(path, "")) {
        // The loader reports unreadable and malformed files itself; a file that parsed but
        // holds no modifier would otherwise go unexplained.
        if (modifiers->getLastErrorText().empty() && !modifiers->isElementSeen())
            ENG_LOG_ERROR(kTag, "#### Error : %s holds no \"modify\"", path.c_str());
        return nullptr;
    }
    eng::Array* actions = buildChildren(modifiers.get(), target, designWidth, designHeight, path);
    if (actions->empty()) {
        ENG_LOG_WARN(kTag, "modifier file %s yields no action", path.c_str());
        return nullptr;
    }
    return static_cast<eng::FiniteTimeAction*>(actions->objectAtIndex(0));
}

bool CModifierActionBuilder::GeneralModifier(const std::string& path, CQMSprite* sprite,
                                             eng::FiniteTimeAction* frameAction, float designWidth,
                                             float designHeight) {
    ENG_FAIL_COND_V(sprite == nullptr, false);
    eng::FiniteTimeAction* action = creatModifierFromXmlPath(path, sprite, designWidth, designHeight);
    if (!action) return false;
    sprite->setInitializingAction(action);
    if (frameAction) sprite->setInitializingFrameAction(frameAction);
    sprite->runAction(action);
    if (frameAction) sprite->runAction(frameAction);
    return true;
}

void CModifierActionBuilder::onCallbackSetAnchorPoint(eng::Array* arguments) {
    ENG_FAIL_COND(arguments == nullptr || arguments->count() < 3);
    auto* node = dynamic_cast<eng::Node*>(arguments->objectAtIndex(0));
    auto* anchorX = dynamic_cast<eng::String*>(arguments->objectAtIndex(1));
    auto* anchorY = dynamic_cast<eng::String*>(arguments->objectAtIndex(2));
    ENG_FAIL_COND(node == nullptr || anchorX == nullptr || anchorY == nullptr);

    const eng::Vec2 world = node->convertToWorldSpace(node->getPosition());
    if (node->getTag() == kAnchorFixedTag) return;
    node->setAnchorPoint(eng::Vec2(anchorX->floatValue(), anchorY->floatValue()));
    node->setTag(kAnchorFixedTag);
    node->setPosition(node->convertToNodeSpace(world));
}
