/*
 * Expands the X-macro name lists into fixed-slot string tables and searches them linearly,
 * ignoring ASCII case. A name's position in its list is the index a lookup returns, so reordering
 * a list renumbers its results.
 */
#include "core/theme/ThemeTables.h"

#include <cstring>

#define THEME_NAME_SLOT(name) #name,

// A list longer than its count fails to compile; a shorter one leaves zeroed slots, which an empty
// name would match.
const ThemeNameSlot szTagName[kTagNameCount] = {THEME_LOCKER_SECTIONS(THEME_NAME_SLOT)};
const ThemeNameSlot szSpiteXmlTag[kSpiteXmlTagCount] = {THEME_SPRITE_SECTIONS(THEME_NAME_SLOT)};
const ThemeNameSlot szEffectTag[kEffectTagCount] = {THEME_EFFECT_SECTIONS(THEME_NAME_SLOT)};
const ThemeNameSlot szTextTag[kTextTagCount] = {THEME_TEXT_SECTIONS(THEME_NAME_SLOT)};
const ThemeNameSlot szSpriteModifierType[kSpriteModifierTypeCount] = {
    THEME_SPRITE_MODIFIER_TYPES(THEME_NAME_SLOT)};
const ThemeNameSlot szParticleType[kParticleTypeCount] = {THEME_PARTICLE_TYPES(THEME_NAME_SLOT)};
const ThemeNameSlot szInitializerType[kInitializerTypeCount] = {THEME_INITIALIZER_TYPES(THEME_NAME_SLOT)};
const ThemeNameSlot szModifierType[kModifierTypeCount] = {THEME_MODIFIER_TYPES(THEME_NAME_SLOT)};

#undef THEME_NAME_SLOT

namespace {
char foldAscii(char c) {
    // Bytes outside A–Z pass through unchanged, whatever the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool themeNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

std::size_t themeNameIndex(const ThemeNameSlot* table, std::size_t count, std::string_view name) {
    // strnlen keeps the read inside the slot even if a name fills all 260 bytes.
    for (std::size_t i = 0; i < count; ++i)
        if (themeNameEquals(name, std::string_view(table[i], strnlen(table[i], kThemeNameSlot)))) return i;
    // In szTagName "BG" gives 4 and an unknown name 5, which is past the end, so check before
    // indexing.
    return count;
}
