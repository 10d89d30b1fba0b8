/*
 * Builds the paths of theme files from a root and names, and hands out only those that stay inside
 * the root. Each bool function composes its pattern and passes it to confined, together with the
 * separate names for isThemePathInside to check. On refusal the output path is empty and the
 * reason is logged.
 */
#include "core/theme/ThemePaths.h"

#include "core/theme/CXmlData.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <initializer_list>

namespace QM {

namespace {

constexpr const char* kTag = "theme";

// Concatenates the parts; the separators are part of the patterns, written by the callers.
std::string compose(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (std::string_view part : parts) path += part;
    return path;
}

// Clearing path first means a caller that ignores the result holds "" and not a path from an
// earlier call. The names must be the same ones that went into composed.
bool confined(std::string_view themeRoot, std::string composed, std::initializer_list<std::string_view> names,
              std::string& path) {
    path.clear();
    if (!isThemePathInside(themeRoot, composed, names)) return false;
    path = std::move(composed);
    return true;
}

}  // namespace

// Only a fixed file name is added to the root, so no check is made and the path is returned
// directly.
std::string lockerFilePath(std::string_view themeRoot) {
    return compose({themeRoot, "/lwp.xml"});
}

bool resourceFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view name,
                      std::string& path) {
    return confined(themeRoot, compose({themeRoot, "/", relationPath, "/", name}), {relationPath, name},
                    path);
}

// The pattern of resourceFilePath plus a closing slash, so a file name can be appended directly.
bool resourceDirectoryPath(std::string_view themeRoot, std::string_view relationPath, std::string_view name,
                           std::string& path) {
    return confined(themeRoot, compose({themeRoot, "/", relationPath, "/", name, "/"}), {relationPath, name},
                    path);
}

bool effectFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                    std::string& path) {
    return confined(themeRoot, compose({themeRoot, "/", relationPath, "/", directory, "/", "eff", ".xml"}),
                    {relationPath, directory}, path);
}

bool spriteFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                    std::string& path) {
    return confined(themeRoot, compose({themeRoot, "/", relationPath, "/", directory, "/Sprite.xml"}),
                    {relationPath, directory}, path);
}

bool spriteImagePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                     std::string_view image, std::string& path) {
    return confined(themeRoot, compose({themeRoot, "/", relationPath, "/", directory, "/", image}),
                    {relationPath, directory, image}, path);
}

// No separator is inserted, so spriteDirectory has to bring its closing slash: "a/" and "m.xml"
// give "a/m.xml".
bool spriteModifierPath(std::string_view themeRoot, std::string_view spriteDirectory, std::string_view name,
                        std::string& path) {
    return confined(themeRoot, compose({spriteDirectory, name}), {name}, path);
}

// Only subTheme is tested as a name; kindDirectory is already a full path and is covered by the
// check on the composed one.
bool diyLockerFilePath(std::string_view themeRoot, std::string_view kindDirectory, std::string_view subTheme,
                       std::string& path) {
    return confined(themeRoot, compose({kindDirectory, "/", subTheme, "/resource/locker.xml"}), {subTheme},
                    path);
}

// A null record counts as one that is not diy and gives "", so callers need no test of their own.
const std::string& relationSegment(const CXmlData* record) {
    static const std::string kEmpty;
    return record ? record->getResourceSegment() : kEmpty;
}

bool isThemePathInside(std::string_view themeRoot, std::string_view path,
                       std::initializer_list<std::string_view> names) {
    // Names are tested one by one because joining hides an absolute one: root "t" and name "/x"
    // become "t//x", which still begins with the root.
    for (std::string_view name : names) {
        if (eng::FileUtils::isAbsolutePath(name)) {
            // string_view data need not be terminated, hence the explicit lengths, cast to the int
            // that "%.*s" expects.
            ENG_LOG_ERROR(kTag, "#### Error : absolute path refused in theme %.*s: %.*s",
                          static_cast<int>(themeRoot.size()), themeRoot.data(), static_cast<int>(name.size()),
                          name.data());
            return false;
        }
    }
    // An empty root confines nothing, so every path is refused under it.
    if (themeRoot.empty() || !eng::FileUtils::isInside(themeRoot, path)) {
        ENG_LOG_ERROR(kTag, "#### Error : path outside the theme root %.*s refused: %.*s",
                      static_cast<int>(themeRoot.size()), themeRoot.data(), static_cast<int>(path.size()),
                      path.data());
        return false;
    }
    return true;
}

}  // namespace QM
