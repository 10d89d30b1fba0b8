/*
 * Has pictures decoded ahead of their use, so that they are at hand when textures are made from
 * them. One entry point collects the paths for the text decorations of a theme section, the other
 * those for a lock type. Both end in a shared helper that drops empty paths and pictures that
 * already have a texture, and makes no request when none remain.
 */
#include "core/scene/PackagedPictures.h"

#include "core/text/CFontChange.h"
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/ThemePaths.h"
#include "core/unlock/CUnlockPictures.h"

#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace QM {

namespace {

void prefetch(std::vector<std::string> paths) {
    const eng::TextureCache& textures = eng::TextureCache::getInstance();
    std::erase_if(
        paths, [&textures](const std::string& path) { return path.empty() || textures.textureForKey(path); });
    if (!paths.empty()) eng::DecodedImageCache::getInstance().prefetch(paths);
}

}  // namespace

void prefetchLabelPictures(const CDecorationInfo* section, const std::string& themeRoot) {
    if (!section) return;
    std::vector<std::string> paths;
    // Labels of one style in one directory load the same pictures: each pair is looked up once.
    std::vector<std::pair<std::string, std::string>> seen;
    for (std::size_t i = 0; const CXmlData* item = section->getChildObject(i); ++i) {
        if (CDecorationFlag::decorationKindOf(item) != kDecorationText) continue;
        std::pair<std::string, std::string> label{themeRoot + "/" + relationSegment(item),
                                                  item->getAttributeText(attr::DecorationText("src"))};
        if (std::find(seen.begin(), seen.end(), label) != seen.end()) continue;
        seen.push_back(label);
        // Different labels can still share single pictures, so each path is checked again before
        // it is added.
        for (std::string& path : CFontChange::decorationLabelPictures(label.first, label.second))
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    }
    prefetch(std::move(paths));
}

void prefetchUnlockPictures(int lockType) {
    std::vector<std::string> paths;
    // The names are resolved to full paths first, because the helper looks textures up by path.
    for (const char* name : CUnlockPictures::ofLockType(lockType))
        paths.push_back(eng::FileUtils::getInstance().fullPathForFilename(name));
    prefetch(std::move(paths));
}

}  // namespace QM
