/*
 * Holds the name tables that theme files are matched against and the one lookup that turns a name
 * into a number. A parser passes a table, its count and the name it read to themeNameIndex, which
 * compares slot by slot through themeNameEquals and returns the position of the match. That
 * position is the result, so the order of entries is part of the contract: inserting or moving a
 * name renumbers those after it. The tables are constant, so lookups share no changing state.
 */
#include "core/theme/ThemeTables.h"

#include <cstring>

// An index means something only together with its table: "eff" is 1 here but 0 in szEffectTag.
const ThemeNameSlot szTagName[kTagNameCount] = {"lwp", "eff", "toucheff", "decorate", "bg"};

const ThemeNameSlot szSpiteXmlTag[kSpiteXmlTagCount] = {"sprite", "click", "res", "modify", "b2BodyDef"};

const ThemeNameSlot szEffectTag[kEffectTagCount] = {"eff", "particle", "initializer", "modify"};

// A new name needs its count raised in the header too. Too many names fail to compile, but too few
// leave zero-filled slots, and such a slot matches an empty name instead of letting the lookup
// report a miss.
const ThemeNameSlot szTextTag[kTextTagCount] = {"text",        "colorAction",    "positionAction",
                                                "scaleAction", "rotationAction", "fadeAction",
                                                "waveAction",  "colorFlowAction"};

// Names are compared whole, so entries sharing a beginning stay distinct: "FadeOut" gives 16 and
// "FadeOutTRTiles" 24.
const ThemeNameSlot szSpriteModifierType[kSpriteModifierTypeCount] = {"ParallelEntitymodify",
                                                                      "SequenceEntitymodify",
                                                                      "LoopEntitymodify",
                                                                      "Pathmodify",
                                                                      "Rotationmodify",
                                                                      "Scalemodify",
                                                                      "Movemodify",
                                                                      "Alphamodify",
                                                                      "Delaymodify",
                                                                      "Colormodify",
                                                                      "MoveBymodify",
                                                                      "MoveTomodify",
                                                                      "Show",
                                                                      "Hide",
                                                                      "Blink",
                                                                      "FadeIn",
                                                                      "FadeOut",
                                                                      "Place",
                                                                      "BezierTo",
                                                                      "BezierBy",
                                                                      "SkewTo",
                                                                      "SkewBy",
                                                                      "JumpTo",
                                                                      "JumpBy",
                                                                      "FadeOutTRTiles",
                                                                      "FadeOutBLTiles",
                                                                      "FadeOutUpTiles",
                                                                      "FadeOutDownTiles",
                                                                      "TurnOffTiles",
                                                                      "SplitRows",
                                                                      "SplitCols",
                                                                      "PageTurn3D",
                                                                      "Waves3D"};

const ThemeNameSlot szParticleType[kParticleTypeCount] = {
    "PointParticleEmitter", "CircleOutlineParticleEmitter", "CircleParticleEmitter",
    "RectangleOutlineParticleEmitter", "RectangleParticleEmitter"};

// "AlphaInitializer" has no "Particle" in it, unlike the others; "AlphaParticleInitializer" would
// find nothing and give 9.
const ThemeNameSlot szInitializerType[kInitializerTypeCount] = {
    "ExpireParticleInitializer",        "AccelerationParticleInitializer", "AlphaInitializer",
    "BlendFunctionParticleInitializer", "ColorParticleInitializer",        "GravityParticleInitializer",
    "RotationParticleInitializer",      "ScaleParticleInitializer",        "VelocityParticleInitializer"};

// These spellings differ from the sprite modifiers': "Alphamodify" is 7 in szSpriteModifierType
// but a miss, 5, here.
const ThemeNameSlot szModifierType[kModifierTypeCount] = {"AlphaParticlemodify", "ColorParticlemodify",
                                                          "OffCameraExpireParticlemodify",
                                                          "RotationParticlemodify", "ScaleParticlemodify"};

namespace {
char foldAscii(char c) {
    // For 'Q' the offset from 'A' is 16, and 'a' + 16 is 'q'. Plain arithmetic keeps the result
    // independent of the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool themeNameEquals(std::string_view a, std::string_view b) {
    // Equal lengths also keep b[i] in range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// strnlen cuts each slot at its first zero byte; a view over the full 260 bytes would include the
// padding and fail the length check.
std::size_t themeNameIndex(const ThemeNameSlot* table, std::size_t count, std::string_view name) {
    for (std::size_t i = 0; i < count; ++i)
        if (themeNameEquals(name, std::string_view(table[i], strnlen(table[i], kThemeNameSlot)))) return i;
    // One past the last slot, so callers must test for it before indexing the table.
    return count;
}
