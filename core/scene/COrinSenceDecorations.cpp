// The "decorate" section. Sprite items are built here from their sprite directories; the
// ripple and particle touch effects, particle effect items and animated text items are not
// built yet and are left out with a log line.
#include "core/scene/COrinSence.h"
#include "core/theme/CDecorationFlag.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/ThemePaths.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "COrinSence";
}

bool COrinSence::GeneralDecorations(CDecorationInfo* section) {
    if (!section) return false;
    for (std::size_t i = 0; CXmlData* item = section->getChildObject(i); ++i) {
        const int kind = CDecorationFlag::decorationKindOf(item);
        if (kind == kDecorationSprite) {
            if (item->getAttributeText("globalEffect") == "Ripple") {
                ENG_LOG_DEBUG(kTag, "ripple touch effect not built yet: decoration %zu left out", i);
                continue;
            }
            const std::string& segment = QM::relationSegment(item);
            const std::string& src = item->getAttributeText("src");
            std::string dir, file;
            if (!QM::resourceDirectoryPath(m_themeRoot, segment, src, dir) ||
                !QM::spriteFilePath(m_themeRoot, segment, src, file))
                continue;
            useSearchDirectory(dir);
            BuildSpites(file, item->getFloatAttribute("x"), item->getFloatAttribute("y"),
                        item->getAttributeText("name"), dir, item->getFloatAttribute("width"),
                        item->getFloatAttribute("height"));
        } else if (kind == kDecorationEffect) {
            ENG_LOG_DEBUG(kTag, "decoration effects not built yet: '%s' left out",
                          item->getAttributeText("src").c_str());
        } else if (kind == kDecorationText) {
            ENG_LOG_DEBUG(kTag, "decoration texts not built yet: '%s' left out",
                          item->getAttributeText("name").c_str());
        }
    }
    return true;
}
