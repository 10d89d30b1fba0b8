// Sprites from sprite directories: static pictures, frame animations cut from grid pictures
// and composites of several parts, with their click items.
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/services/Layout.h"
#include "core/theme/CClickEventInfo.h"
#include "core/theme/CClickInfo.h"
#include "core/theme/CResourceImageInfo.h"
#include "core/theme/CResourceInfo.h"
#include "core/theme/CSpriteXml.h"
#include "core/widgets/CQMAnimationNode.h"
#include "core/widgets/CQMSprite.h"
#include "core/widgets/HourHand.h"
#include "core/widgets/MinuteHand.h"
#include "core/widgets/QMBattery.h"
#include "core/widgets/QMClock.h"
#include "core/widgets/QMClockHand.h"
#include "core/widgets/SecondHand.h"

#include "engine/actions/Animate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/base/Numeric.h"
#include "engine/base/SceneBudget.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <strings.h>

#include <algorithm>

#include <vector>

namespace {

constexpr const char* kTag = "COrinSence";
// Frame times of sprite animations are milliseconds.
constexpr float kFrameDelayUnit = 0.001f;
// Composite parts with a mission this long or shorter stay untouchable.
constexpr std::size_t kMinMissionLength = 5;
// More cells than any frame animation needs: a larger grid is a broken theme, not a sheet.
constexpr long long kMaxGridCells = eng::SceneBudget::kMaxGridCellsPerPicture;
// Cell heights come from a division: a whole number of rows may read as a hair less.
constexpr float kCellRoundingSlack = 1e-3f;

bool equalsIgnoringCase(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// A picture named inside a sprite file: a bare name in the sprite directory, never outside it.
bool spritePicture(const std::string& dir, const std::string& name, std::string& path) {
    // Callers must go by the result, not by the path: a refused name leaves the path empty, but a
    // picture that is missing on disk leaves it filled and still returns false.
    if (name.empty() || !eng::FileUtils::resolveInside(dir, name, path)) {
        ENG_LOG_ERROR(kTag, "#### Error : picture '%s' refused: not inside %s", name.c_str(), dir.c_str());
        path.clear();
        return false;
    }
    if (!eng::FileUtils::getInstance().isFileExist(path)) {
        ENG_LOG_ERROR(kTag, "#### Error : cannot load picture %s", path.c_str());
        return false;
    }
    return true;
}

// A modifier file named inside a sprite file ("%s%s"), confined like the pictures.
std::string spriteModifierFile(const std::string& dir, const std::string& name) {
    std::string path;
    // A refused name gives an empty string, which callers take as no file and go on building. That
    // is milder than a refused picture, which ends the sprite or part.
    if (!eng::FileUtils::resolveInside(dir, name, path)) {
        ENG_LOG_ERROR(kTag, "#### Error : modifier file '%s' refused: not inside %s", name.c_str(),
                      dir.c_str());
        return {};
    }
    return path;
}

// The grid picture of an animated sprite, from the texture cache.
eng::Texture2D* gridPicture(const std::string& dir, const std::string& name) {
    std::string path;
    // Null stands for a refused name, a missing file and a failed load alike. Each case is logged
    // by then, so callers only need to give up.
    if (!spritePicture(dir, name, path)) return nullptr;
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(path);
    if (!texture) ENG_LOG_ERROR(kTag, "#### Error : cannot load picture %s", path.c_str());
    return texture;
}

// The frames of a grid picture and their delay units: the range first … last with one time
// per frame from times, or every cell with the same time when the range is 0 … 0.
struct GridFrames {
    // frames and units run in parallel: units[i] is the time of frames[i], so the two must grow
    // together.
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    std::vector<float> units;
    // Size of one cell in the texture's own units. cutRange reads it, so it has to be set before
    // that call.
    eng::Size cell;
};

// The scene's budget of grid cells pays for the frames cut from the grid picture named what.
bool spendGridCells(long long frames, const std::string& what) {
    // An empty range costs nothing and counts as paid; the loop of cutRange then has nothing to
    // do.
    return frames <= 0 || eng::SceneBudget::spend(eng::SceneBudget::Resource::GridCells,
                                                  static_cast<std::size_t>(frames), "the frames of " + what);
}

// Cells first … last of a grid of columns to a row and cellCount cells, with the times in
// milliseconds listed in times; a range longer than its list keeps the last time given, and
// negative times count as 0.
void cutRange(GridFrames& grid, eng::Texture2D* texture, int columns, long long cellCount, int first,
              int last, const std::string& times) {
    // With first 2, last 5 and times "100,50", cell 2 gets 100 and cell 3 gets 50; cells 4 and 5
    // find no entry and keep 50.
    eng::RefPtr<eng::Array> parts = splitByChar(times, ",");
    float units = 0;
    // The range is clamped to the grid, but times are still counted from the unclamped first. With
    // first -2 the cut starts at cell 0, which takes the third time. In a grid of 12 cells a last
    // of 40 becomes 11, and a first beyond the end gives no frames.
    const long long start = std::max(first, 0);
    const long long end = std::min<long long>(last, cellCount - 1);
    // The whole range is paid for before the first cut, so a refusal leaves the grid without
    // frames rather than with part of them.
    if (!spendGridCells(end - start + 1, texture->getSourceFile())) return;
    for (long long k = start; k <= end; ++k) {
        if (auto* text = static_cast<eng::String*>(parts->objectAtIndex(static_cast<std::size_t>(k - first))))
            units = static_cast<float>(std::max(text->intValue(), 0));
        eng::SpriteFrame* frame =
            eng::Animation::gridSpriteFrame(texture, grid.cell, columns, static_cast<int>(k));
        // A cell that yields no frame adds no time either, which keeps the two vectors aligned.
        // Its time has been read all the same and may carry on to the next cell.
        if (!frame) continue;
        grid.frames.emplace_back(frame);
        grid.units.push_back(units);
    }
}

GridFrames cutGrid(eng::Texture2D* texture, int columns, int rows, int first, int last,
                   const std::string& times, float eachUnits) {
    GridFrames grid;
    // The product is taken in long long, since two large int values from a theme could overflow
    // before the comparison. The zero tests also guard the divisions below.
    if (!texture || columns <= 0 || rows <= 0 || static_cast<long long>(columns) * rows > kMaxGridCells)
        return grid;
    const eng::Size size = texture->getContentSize();
    // A picture of 400 x 300 with 4 columns and 3 rows has cells of 100 x 100.
    grid.cell = eng::Size{size.width / static_cast<float>(columns), size.height / static_cast<float>(rows)};
    // A range of 0 … 0 is what missing attributes read as, so it cannot ask for cell 0 alone here;
    // 0 … 5 is a true range of six cells.
    if (first != 0 || last != 0) {
        cutRange(grid, texture, columns, static_cast<long long>(columns) * rows, first, last, times);
    } else if (spendGridCells(static_cast<long long>(columns) * rows, texture->getSourceFile())) {
        for (const auto& frame : eng::Animation::gridSpriteFrames(texture, columns, rows)) {
            grid.frames.push_back(frame);
            grid.units.push_back(std::max(eachUnits, 0.0f));
        }
    }
    return grid;
}

// The frame times become delay units and are scaled to seconds: 80 units last 0.08 s. The
// animation plays once, as foreverAnimation does its own repeating and click items set their own
// loop count.
eng::Animation* animationOf(const GridFrames& grid) {
    eng::Animation* animation = eng::Animation::create();
    for (std::size_t i = 0; i < grid.frames.size(); ++i)
        animation->addSpriteFrame(grid.frames[i].get(), grid.units[i]);
    animation->setDelayPerUnit(kFrameDelayUnit);
    animation->setLoops(1);
    return animation;
}

eng::FiniteTimeAction* foreverAnimation(const GridFrames& grid) {
    eng::Animate* animate = eng::Animate::create(animationOf(grid));
    // A null result is passed on and means a sprite without frame playback; callers test for it
    // before running the action themselves.
    return animate ? eng::RepeatForever::create(animate) : nullptr;
}

// A record without the attribute keeps its natural size, while a written value, even 0, is used as
// it is.
float scaleOf(CXmlData* record) {
    const std::string& text = record->getAttributeText(attr::Resource("scale"));
    return text.empty() ? 1.0f : CXmlData::toFloat(text);
}

}  // namespace

// Builds the node for the sprite's type, starts its modifier or frame animation, attaches click
// items and only then registers it. Failures return before the registration, so a broken sprite
// leaves neither a name nor a child behind. x, y, w and h go into the placing and scaling of the
// whole sprite.
bool COrinSence::BuildSpites(const std::string& spriteFile, float x, float y, const std::string& name,
                             const std::string& dir, float w, float h) {
    eng::RefPtr<CSpriteXml> description = CSpriteXml::create(false);
    if (!description->loadDataFromFile(spriteFile, "")) return false;
    const eng::ScopedLogSource spriteSource = description->logSource();
    const std::string& type = description->getAttributeText(attr::Sprite("type"));
    CResourceInfo* resources = description->getResourceInfo();
    // Static and Animated sprites use this first resource alone; Senior walks through the full
    // list.
    CResourceImageInfo* first = resources ? resources->getChildObject(0) : nullptr;

    eng::Node* node = nullptr;
    CQMSprite* sprite = nullptr;
    eng::FiniteTimeAction* frameAction = nullptr;
    // These three are filled by the Animated branch only. For a static picture they stay empty,
    // and papserClickEvent then gives its click items modifiers but no frame animations.
    int columns = 0;
    eng::Texture2D* grid = nullptr;
    eng::Size cell;

    if (equalsIgnoringCase(type, "Static")) {
        if (!first) {
            ENG_LOG_ERROR(kTag, "#### Error : %s has no resource", spriteFile.c_str());
            return false;
        }
        const eng::ScopedLogSource itemSource = first->logSource();
        const float firstScale = scaleOf(first);
        std::string path;
        if (!spritePicture(dir, first->getAttributeText(attr::Resource("src")), path)) return false;
        sprite = CQMSprite::create(path);
        if (!sprite) {
            ENG_LOG_ERROR(kTag, "#### Error : cannot load picture %s", path.c_str());
            return false;
        }
        // The fit to the screen and the record's own scale multiply: a fit of 2 and a scale of 0.5
        // draw the picture at 1. handleSpriteScale must get the same product that the sprite was
        // given.
        const float s = scalePerfect(w, h) * firstScale;
        sprite->setScale(s);
        handleSpriteScale(s, sprite, x, y);
        // The text is tested, not the number, so a rotation written as 0 still moves the anchor.
        // The anchor changes after handleSpriteScale has run, which therefore sees the sprite with
        // its earlier anchor.
        if (!first->getAttributeText(attr::Resource("rotate")).empty()) {
            sprite->setAnchorPoint(eng::Vec2{0.3f, 0});
            sprite->setRotation(first->getFloatAttribute(attr::Resource("rotate")));
        }
        node = sprite;
    } else if (equalsIgnoringCase(type, "Animated")) {
        if (!first) {
            ENG_LOG_ERROR(kTag, "#### Error : %s has no resource", spriteFile.c_str());
            return false;
        }
        const eng::ScopedLogSource itemSource = first->logSource();
        grid = gridPicture(dir, first->getAttributeText(attr::Resource("src")));
        if (!grid) return false;
        columns = first->getIntAttribute(attr::Resource("col"));
        const int rows = first->getIntAttribute(attr::Resource("row"));
        const int firstIndex = first->getIntAttribute(attr::Resource("firstIndex"));
        const int lastIndex = first->getIntAttribute(attr::Resource("lastIndex"));
        // This is the same test that cutGrid makes, and the two must agree. A ranged animation is
        // scaled by the size of its cell, a full grid by the w and h of the call.
        const bool range = firstIndex != 0 || lastIndex != 0;
        // Both kinds of timing are passed, but one is used: the list of times for a range, the
        // single duration for a full grid.
        GridFrames frames = cutGrid(grid, columns, rows, firstIndex, lastIndex,
                                    first->getAttributeText(attr::Resource("eachDuration")),
                                    first->getFloatAttribute(attr::Resource("duration")));
        // Catches unusable column or row counts, an oversized grid, a spent budget and a range
        // outside the grid. front() below depends on this test.
        if (frames.frames.empty()) {
            ENG_LOG_ERROR(kTag, "#### Error : %s: the grid %dx%d gives no frame %d..%d", spriteFile.c_str(),
                          columns, rows, firstIndex, lastIndex);
            return false;
        }
        cell = frames.cell;
        sprite = CQMSprite::createWithSpriteFrame(frames.frames.front().get());
        if (!sprite) return false;
        const float s = range ? scalePerfect(cell.width, cell.height) : scalePerfect(w, h);
        sprite->setScale(s);
        handleSpriteScale(s, sprite, x, y);
        frameAction = foreverAnimation(frames);
        node = sprite;
    } else if (equalsIgnoringCase(type, "Senior")) {
        eng::RefPtr<eng::Array> parts = eng::Array::create();
        // The list ends at the first null child. When the node budget runs out, the parts built so
        // far still form the composite, and a sprite without resources gives an empty one.
        for (std::size_t i = 0; resources && resources->getChildObject(i); ++i) {
            if (!eng::SceneBudget::hasRoom(eng::SceneBudget::Resource::Nodes, "a part of " + spriteFile))
                break;
            // A part that cannot be built is left out without failing the others.
            if (eng::Node* part = createSpriteFromImageInfo(resources->getChildObject(i), dir, w, h))
                parts->addObject(part);
        }
        QMMultiSprite* composite = QMMultiSprite::create(parts.get());
        const float s = scalePerfect(w, h);
        composite->setScale(s);
        handleSpriteScale(s, composite, x, y);
        node = composite;
    } else {
        // An unknown type is logged and reported as success although nothing was added, so the
        // caller cannot tell it from a sprite that was built.
        ENG_LOG_ERROR(kTag, "#### Error : unknown sprite type '%s' in %s", type.c_str(), spriteFile.c_str());
        return true;
    }

    const std::string& modify = description->getAttributeText(attr::Sprite("modify"));
    if (!modify.empty()) {
        const std::string path = spriteModifierFile(dir, modify);
        // The frame action goes to GeneralModifier together with the file instead of being run
        // here; the branch further down starts it only for sprites that name no modifier.
        if (sprite) {
            if (!path.empty()) GeneralModifier(path, sprite, frameAction, w, h);
        } else if (!path.empty()) {
            // A composite is no clickable sprite: it runs its modifier without recording it.
            if (eng::FiniteTimeAction* action = creatModifierFromXmlPath(path, node, w, h))
                node->runAction(action);
        }
    } else if (sprite && frameAction) {
        sprite->setInitializingFrameAction(frameAction);
        sprite->runAction(frameAction);
    }

    if (sprite) {
        papserClickEvent(description.get(), sprite, dir, columns, grid, cell.width, cell.height, w, h);
    } else if (description->getClickInfo()) {
        ENG_LOG_DEBUG(kTag, "%s: a composite takes no click items; its parts' missions answer taps",
                      spriteFile.c_str());
    }

    // Each branch that gets this far has set node, so the name and the child list receive the same
    // object.
    m_names.decorations()->setObject(node, name);
    m_pDecorations->addObject(node);
    return true;
}

// Returns one part of a composite, or null to have it skipped. Plain pictures and Animated parts
// run on to the shared end, where name, mission and visibility are applied; clock hands, clock
// numbers and batteries return from their own branch, so those attributes do not affect them.
eng::Node* COrinSence::createSpriteFromImageInfo(CResourceImageInfo* record, const std::string& dir, float w,
                                                 float h) {
    if (!record) return nullptr;
    const eng::ScopedLogSource source = record->logSource();
    const float scale = scaleOf(record);
    // y changes sign: a part with x 10 and y 30 is placed at (10, -30). Together with the top left
    // anchor this lets the file measure downwards from the composite's origin.
    const eng::Vec2 position{record->getFloatAttribute(attr::Resource("x")),
                             -record->getFloatAttribute(attr::Resource("y"))};
    const std::string& as = record->getAttributeText(attr::Resource("as"));
    const std::string& modify = record->getAttributeText(attr::Resource("modify"));
    CQMSprite* part = nullptr;

    // The kinds are compared with exact case, unlike the type of the whole sprite, so "animated"
    // would reach the last branch and build nothing.
    if (as.empty()) {
        std::string path;
        if (!spritePicture(dir, record->getAttributeText(attr::Resource("src")), path)) return nullptr;
        part = CQMSprite::create(path);
        if (!part) return nullptr;
        part->setAnchorPoint(eng::Vec2{0, 1});
        part->setScale(scale);
        part->setPosition(position);
        part->setZOrder(record->getIntAttribute(attr::Resource("zOrder")));
        part->setMission(record->getAttributeText(attr::Resource("mission")));
        // A rotated part turns about its centre, so the anchor set above is replaced. Its x and y
        // then name the centre of the picture and no longer its top left corner.
        if (!record->getAttributeText(attr::Resource("rotate")).empty()) {
            part->setAnchorPoint(eng::Vec2{0.5f, 0.5f});
            part->setRotation(record->getFloatAttribute(attr::Resource("rotate")));
        }
        if (!modify.empty()) {
            const std::string file = spriteModifierFile(dir, modify);
            if (!file.empty()) GeneralModifier(file, part, nullptr, w, h);
        }
    } else if (as == "Animated") {
        eng::Texture2D* grid = gridPicture(dir, record->getAttributeText(attr::Resource("src")));
        if (!grid) return nullptr;
        const bool stopFrames = record->getBoolAttribute(attr::Resource("stopFrames"));
        GridFrames frames = cutGrid(grid, record->getIntAttribute(attr::Resource("col")),
                                    record->getIntAttribute(attr::Resource("row")),
                                    record->getIntAttribute(attr::Resource("firstIndex")),
                                    record->getIntAttribute(attr::Resource("lastIndex")),
                                    record->getAttributeText(attr::Resource("eachDuration")),
                                    record->getFloatAttribute(attr::Resource("duration")));
        if (frames.frames.empty()) {
            ENG_LOG_ERROR(kTag, "#### Error : the grid of %s gives no frame",
                          record->getAttributeText(attr::Resource("src")).c_str());
            return nullptr;
        }
        part = CQMSprite::createWithSpriteFrame(frames.frames.front().get());
        if (!part) return nullptr;
        part->setAnchorPoint(eng::Vec2{0, 1});
        part->setPosition(position);
        part->setScale(scale);
        eng::RefPtr<eng::Array> list = eng::Array::create();
        for (const auto& frame : frames.frames) list->addObject(frame.get());
        // The part receives its frames even when stopFrames keeps them from playing.
        part->setFrameList(list.get());
        eng::FiniteTimeAction* frameAction = foreverAnimation(frames);
        if (!modify.empty()) {
            const std::string file = spriteModifierFile(dir, modify);
            // With stopFrames set the modifier is given no frame action, and the part rests on its
            // first frame while the modifier works on it.
            if (!file.empty()) GeneralModifier(file, part, stopFrames ? nullptr : frameAction, w, h);
        } else if (!stopFrames && frameAction) {
            part->setInitializingFrameAction(frameAction);
            part->runAction(frameAction);
        }
        part->setMission(record->getAttributeText(attr::Resource("mission")));
    } else if (as == "HourHand" || as == "MinuteHand" || as == "SecondHand") {
        std::string path;
        if (!spritePicture(dir, record->getAttributeText(attr::Resource("src")), path)) return nullptr;
        eng::Sprite* picture = eng::Sprite::create(path);
        if (!picture) return nullptr;
        // The three hands differ only in the class created; binding, position and scale go through
        // the common base. Position and scale are set on the hand, not on the picture bound to it.
        QMClockHand* hand = nullptr;
        if (as == "HourHand") {
            hand = HourHand::create();
        } else if (as == "MinuteHand") {
            hand = MinuteHand::create();
        } else {
            hand = SecondHand::create();
        }
        if (!hand) return nullptr;
        hand->bindSprite(picture, record->getFloatAttribute(attr::Resource("pCenterX")),
                         record->getFloatAttribute(attr::Resource("pCenterY")));
        hand->setPosition(position);
        hand->setScale(scale);
        return hand;
    } else if (as == "ClockNumber" || as == "Battery") {
        std::string path;
        if (!spritePicture(dir, record->getAttributeText(attr::Resource("src")), path)) return nullptr;
        const int width = record->getIntAttribute(attr::Resource("width"));
        const int height = record->getIntAttribute(attr::Resource("height"));
        eng::Node* widget = nullptr;
        if (as == "ClockNumber") {
            widget = QMClock::create(path, width, height);
        } else {
            widget = QMBattery::create(path, width, height, record->getIntAttribute(attr::Resource("col")),
                                       record->getIntAttribute(attr::Resource("row")),
                                       record->getIntAttribute(attr::Resource("duration")));
        }
        if (!widget) return nullptr;
        widget->setPosition(position);
        widget->setScale(scale);
        if (!modify.empty()) {
            const std::string file = spriteModifierFile(dir, modify);
            if (!file.empty()) {
                // These widgets are held as plain nodes, while GeneralModifier is used for
                // sprites. As with composites, the action is created and run directly.
                if (eng::FiniteTimeAction* action = creatModifierFromXmlPath(file, widget, w, h))
                    widget->runAction(action);
            }
        }
        return widget;
    } else {
        ENG_LOG_DEBUG(kTag, "composite part kind '%s' is not built", as.c_str());
        return nullptr;
    }

    const std::string& name = record->getAttributeText(attr::Resource("name"));
    // Unnamed parts are not registered, as they would all share the empty key.
    if (!name.empty()) m_names.compositeParts()->setObject(part, name);
    // A mission of 5 characters leaves the part untouchable, one of 6 makes it answer touches.
    if (record->getAttributeText(attr::Resource("mission")).size() > kMinMissionLength)
        part->setTouchable(true);
    // Only the exact text "false" hides the part; a missing attribute or another spelling leaves
    // it visible.
    if (record->getAttributeText(attr::Resource("visible")) == "false") part->setVisible(false);
    return part;
}

// Turns the click items of a description into nodes holding a modifier action, a frame action or
// both, and gives the list to the sprite. columns, grid and the cell size must describe the
// picture the sprite was cut from, since animation items cut further frames from it.
void COrinSence::papserClickEvent(CSpriteXml* description, CQMSprite* sprite, const std::string& dir,
                                  int columns, eng::Texture2D* grid, float cellWidth, float cellHeight,
                                  float w, float h) {
    CClickInfo* click = description ? description->getClickInfo() : nullptr;
    if (!click || !sprite) return;
    // Touch is enabled as soon as click information exists, even if it lists no items.
    sprite->setTouchable(true);
    eng::RefPtr<eng::Array> events = eng::Array::create();
    for (std::size_t i = 0; CClickEventInfo* item = click->getChildObject(i); ++i) {
        const eng::ScopedLogSource source = item->logSource();
        if (!eng::SceneBudget::hasRoom(eng::SceneBudget::Resource::Nodes,
                                       "a click item of a sprite in " + dir))
            break;
        CQMAnimationNode* node = CQMAnimationNode::creat();
        node->setLinkName(item->getAttributeText(attr::ClickItem("link")));
        node->setTriggerModel(item->getAttributeText(attr::ClickItem("triggerModel")));
        node->setStopModifier(item->getAttributeText(attr::ClickItem("stopmodify")));
        const std::string& type = item->getAttributeText(attr::ClickItem("type"));
        // "both" sets both flags. A type that matches none of the three words sets neither, and
        // its node is not added to the list.
        const bool modify = type == "modify" || type == "both";
        const bool animation = type == "animation" || type == "both";
        if (modify) {
            const std::string file = spriteModifierFile(dir, item->getAttributeText(attr::ClickItem("src")));
            if (!file.empty()) node->setNormalAction(creatModifierFromXmlPath(file, sprite, w, h));
            // A "both" item is added by the animation block instead, which keeps it from entering
            // the list twice.
            if (type == "modify") events->addObject(node);
        }
        if (animation) {
            // Without a usable grid only the frame action is missing: the node is still added
            // below, so a "both" item keeps its modifier.
            if (!grid || columns <= 0 || cellWidth <= 0 || cellHeight <= 0) {
                ENG_LOG_ERROR(kTag, "#### Error : click animation %zu of a sprite without a grid picture", i);
            } else {
                GridFrames frames;
                frames.cell = eng::Size{cellWidth, cellHeight};
                // Three rows that read as 2.9999 become 3.0009 with the slack and are cast to 3;
                // without it the last row would be lost.
                const auto rows = eng::saturatingCast<long long>(grid->getContentSize().height / cellHeight +
                                                                 kCellRoundingSlack);
                // Rows are capped before the multiplication to keep the product in range, and the
                // product is capped again. The range goes straight to cutRange, so here 0 … 0
                // means cell 0 alone, not the full grid.
                cutRange(frames, grid, columns,
                         std::min(std::min(rows, kMaxGridCells) * columns, kMaxGridCells),
                         item->getIntAttribute(attr::ClickItem("firstIndex")),
                         item->getIntAttribute(attr::ClickItem("lastIndex")),
                         item->getAttributeText(attr::ClickItem("eachDuration")));
                eng::Animation* clip = animationOf(frames);
                const int loopCount = item->getIntAttribute(attr::ClickItem("loopCount"));
                // A missing, zero or negative count leaves the single pass set by animationOf.
                if (loopCount > 0) clip->setLoops(static_cast<unsigned int>(loopCount));
                if (!frames.frames.empty()) node->setFrameAction(eng::Animate::create(clip));
            }
            events->addObject(node);
        }
        // The same array is handed over after each item, so a stop for lack of budget still leaves
        // the sprite with the items built before it.
        sprite->setClickEventArray(events.get());
    }
}
