/*
 * Shows the battery level as one cell of a grid picture, or loops through the cells while the
 * device charges. Initialisation loads the texture, checks the grid, and cuts it into a frame list
 * and a repeating action built from the same frames. On stage, the node polls CBatteryState and
 * either starts the action or picks a frame from the list. The charging flag and the last shown
 * index carry over between polls, so the sprite is touched only when something changes. When
 * initialisation fails there is no sprite, and each poll returns at once.
 */
#include "core/widgets/QMBattery.h"

#include "core/services/CBatteryState.h"
#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <vector>

namespace {
constexpr const char* kTag = "QMBattery";
constexpr const char* kUpdateKey = "QMBattery::onUpdate";
}  // namespace

QMBattery* QMBattery::create(const std::string& picture, int width, int height, int col, int row,
                             int duration) {
    auto* battery = new QMBattery();
    battery->autorelease();
    battery->initWithResource(picture, width, height, col, row, duration);
    battery->m_bChargingShown = false;
    // The sprite is built from cell 0, so index 0 counts as shown already and a level that maps to
    // it needs no frame change.
    battery->m_iShownFrame = 0;
    return battery;
}

QMBattery* QMBattery::create() {
    auto* battery = new QMBattery();
    battery->autorelease();
    return battery;
}

QMBattery::~QMBattery() = default;

// The width and height passed in go unused: cells are measured from the loaded texture. Each
// failing return comes before the first member is set, so a refused picture leaves nothing half
// built.
bool QMBattery::initWithResource(const std::string& picture, int, int, int col, int row, int duration) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(picture);
    if (!texture) {
        ENG_LOG_WARN(kTag, "cannot load the battery picture '%s'", picture.c_str());
        return false;
    }
    // A grid without cells would divide by zero and give a gauge without frames; a grid beyond
    // what any gauge needs is a broken or hostile theme, held to the limit of grid sprites.
    const long long cells = static_cast<long long>(col) * row;
    // col and row are checked one by one because two negatives multiply to a positive: -2 x -3
    // would pass as 6 cells. The product is taken in long long so it cannot overflow before the
    // comparison.
    if (col < 1 || row < 1 || cells > eng::SceneBudget::kMaxGridCellsPerPicture) {
        ENG_LOG_ERROR(kTag, "#### Error : battery picture '%s' has a grid of %d x %d cells (1 to %lld)",
                      picture.c_str(), col, row, eng::SceneBudget::kMaxGridCellsPerPicture);
        return false;
    }
    if (!eng::SceneBudget::spend(eng::SceneBudget::Resource::GridCells, static_cast<std::size_t>(cells),
                                 "the battery frames of " + picture))
        return false;
    const eng::Size size = texture->getContentSize();
    const float cellWidth = size.width / static_cast<float>(col);
    const float cellHeight = size.height / static_cast<float>(row);
    eng::Array* frames =
        eng::Array::createWithCapacity(static_cast<std::size_t>(col) * static_cast<std::size_t>(row));
    std::vector<eng::AnimationFrame*> animationFrames;
    for (int i = 0; i < row; ++i) {
        for (int j = 0; j < col; ++j) {
            // Row by row, the list index is i * col + j: with 4 columns, row 1 and column 2 give
            // frame 6.
            const eng::Rect cell{static_cast<float>(j) * cellWidth, static_cast<float>(i) * cellHeight,
                                 cellWidth, cellHeight};
            eng::SpriteFrame* spriteFrame = eng::SpriteFrame::createWithTexture(texture, cell);
            eng::AnimationFrame* frame =
                eng::AnimationFrame::create(spriteFrame, static_cast<float>(duration), nullptr);
            if (i == 0 && j == 0) {
                m_pSprite = eng::Sprite::createWithSpriteFrame(spriteFrame);
                if (m_pSprite) m_pSprite->setAnchorPoint(eng::Vec2{0, 1});
            }
            frames->addObject(frame);
            animationFrames.push_back(frame);
        }
    }
    m_pFrames = frames;
    // Delays are counted in thousandths of a second, so a duration of 200 holds each frame for 0.2
    // s.
    eng::Animation* animation = eng::Animation::create(animationFrames, kSecondsPerDelayUnit, 1);
    m_pChargingAction = eng::RepeatForever::create(eng::Animate::create(animation));
    if (m_pSprite) addChild(m_pSprite.get());
    return true;
}

// With 10 frames each covers 10 levels: level 55 gives 5.5, cut to frame 5, and level 100 gives
// 10, clamped to 9. Negative levels end at 0.
int QMBattery::frameIndexForLevel(int level, int frameCount) {
    if (frameCount <= 0) return 0;
    const double perFrame = 100.0 / static_cast<double>(frameCount);
    int index = static_cast<int>(static_cast<double>(level) / perFrame);
    if (index >= frameCount) index = frameCount - 1;
    if (index < 0) index = 0;
    return index;
}

void QMBattery::onUpdate(float) {
    // Without a picture there is nothing to show and nothing to animate.
    if (!m_pSprite || !m_pFrames || m_pFrames->count() == 0) return;
    const CBatteryState& battery = CBatteryState::shared();
    const int level = battery.getLevel();
    const bool charging = battery.isCharging();
    if (charging) {
        if (!m_bChargingShown && m_pChargingAction) {
            m_pSprite->runAction(m_pChargingAction.get());
            m_bChargingShown = true;
        }
        return;
    }
    if (m_bChargingShown) {
        m_pSprite->stopAction(m_pChargingAction.get());
        m_bChargingShown = false;
        // The loop may have stopped on any cell; -1 matches no index, so the frame for the level
        // is set again below.
        m_iShownFrame = -1;
    }
    const int index = frameIndexForLevel(level, static_cast<int>(m_pFrames->count()));
    if (index == m_iShownFrame) return;
    auto* frame =
        static_cast<eng::AnimationFrame*>(m_pFrames->objectAtIndex(static_cast<std::size_t>(index)));
    m_pSprite->setSpriteFrame(frame->getSpriteFrame());
    m_iShownFrame = index;
}

void QMBattery::onEnter() {
    eng::Node::onEnter();
    // The state is known when the gauge enters the scene: waiting for the first poll would show
    // the first frame, an empty battery, for a second after every load and in every frame 0.
    onUpdate(0);
    schedule(
        kUpdateKey, [this](float dt) { onUpdate(dt); }, kPollSeconds);
}

void QMBattery::onExit() {
    eng::Node::onExit();
}
