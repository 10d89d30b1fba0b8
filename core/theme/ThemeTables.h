#pragma once
// The global name tables of the theme files: section names per parser and the type names a
// record's "type" attribute is matched against. Each name sits in a fixed 260-byte slot, and
// every lookup ignores letter case (attribute names, by contrast, are matched exactly).
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kThemeNameSlot = 260;
using ThemeNameSlot = char[kThemeNameSlot];

// Sections of the locker file; index 5 is "no section".
inline constexpr std::size_t kTagNameCount = 5;
extern const ThemeNameSlot szTagName[kTagNameCount];
// Sections of a sprite file; index 5 is "no section".
inline constexpr std::size_t kSpiteXmlTagCount = 5;
extern const ThemeNameSlot szSpiteXmlTag[kSpiteXmlTagCount];
// Sections of a particle effect file; index 4 is "no section".
inline constexpr std::size_t kEffectTagCount = 4;
extern const ThemeNameSlot szEffectTag[kEffectTagCount];
// Sections of a text description file; index 8 is "no section".
inline constexpr std::size_t kTextTagCount = 8;
extern const ThemeNameSlot szTextTag[kTextTagCount];

// Modifier kinds of a modifier file's "type".
inline constexpr std::size_t kSpriteModifierTypeCount = 33;
extern const ThemeNameSlot szSpriteModifierType[kSpriteModifierTypeCount];
// Emitter shapes of an effect file's root "type".
inline constexpr std::size_t kParticleTypeCount = 5;
extern const ThemeNameSlot szParticleType[kParticleTypeCount];
// Initializer item kinds of an effect file.
inline constexpr std::size_t kInitializerTypeCount = 9;
extern const ThemeNameSlot szInitializerType[kInitializerTypeCount];
// Modifier item kinds of an effect file.
inline constexpr std::size_t kModifierTypeCount = 5;
extern const ThemeNameSlot szModifierType[kModifierTypeCount];

// ASCII letter case is ignored; nothing else is folded.
bool themeNameEquals(std::string_view a, std::string_view b);
// Index of the first slot equal to name (ignoring case), or count when none matches.
std::size_t themeNameIndex(const ThemeNameSlot* table, std::size_t count, std::string_view name);
