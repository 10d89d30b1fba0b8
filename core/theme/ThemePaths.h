#pragma once
// The paths the scene builders form from a theme root, a record's relation path (empty for a
// record that is not diy) and the names a theme file gives. The text of each path follows
// the fixed pattern noted beside it; an empty relation path leaves a doubled separator, which
// the file system accepts.
//
// Every name from a theme is confined: a path that would resolve outside the theme root (an
// absolute name, ".." steps, a symbolic link leading out) is refused with a "#### Error : "
// line and the function returns false with an empty result.
#include <initializer_list>
#include <string>
#include <string_view>

class CXmlData;

namespace QM {

// "%s/lwp.xml"
std::string lockerFilePath(std::string_view themeRoot);
// "%s/%s/%s": an image, video, ".plist" or modifier file named by a record.
bool resourceFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view name,
                      std::string& path);
// "%s/%s/%s/": an effect or sprite directory, for the file utilities' search path.
bool resourceDirectoryPath(std::string_view themeRoot, std::string_view relationPath, std::string_view name,
                           std::string& path);
// "%s/%s/%s/%s.xml" with "eff": the effect file of an effect directory.
bool effectFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                    std::string& path);
// "%s/%s/%s/Sprite.xml": the sprite file of a sprite directory.
bool spriteFilePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                    std::string& path);
// "%s/%s/%s/%s": an image inside a sprite directory.
bool spriteImagePath(std::string_view themeRoot, std::string_view relationPath, std::string_view directory,
                     std::string_view image, std::string& path);
// "%s%s": a modifier file named inside a sprite file; spriteDirectory ends with "/".
bool spriteModifierPath(std::string_view themeRoot, std::string_view spriteDirectory, std::string_view name,
                        std::string& path);
// "%s/%s/resource/locker.xml": a DIY sub-theme's locker file under its kind directory.
bool diyLockerFilePath(std::string_view themeRoot, std::string_view kindDirectory, std::string_view subTheme,
                       std::string& path);

// The middle segment for a record: its relation path when it is diy, else "".
const std::string& relationSegment(const CXmlData* record);

// Whether path lies inside themeRoot (following symbolic links of the parts that exist) and
// none of the names is absolute; otherwise logs an error naming what was refused.
bool isThemePathInside(std::string_view themeRoot, std::string_view path,
                       std::initializer_list<std::string_view> names);

}  // namespace QM
