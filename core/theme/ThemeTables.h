#pragma once
// The global name tables of the theme files: section names per parser and the type names a
// record's "type" attribute is matched against. Each name sits in a fixed 260-byte slot, and
// every lookup ignores letter case (attribute names, by contrast, are matched exactly).
// Each list is written once, as an X-macro: the slot tables below and the theme schema's
// enumerations (ThemeSchema.h) are both made from it.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t kThemeNameSlot = 260;
using ThemeNameSlot = char[kThemeNameSlot];

#define THEME_LOCKER_SECTIONS(X) X(lwp) X(eff) X(toucheff) X(decorate) X(bg)
#define THEME_SPRITE_SECTIONS(X) X(sprite) X(click) X(res) X(modify) X(b2BodyDef)
#define THEME_EFFECT_SECTIONS(X) X(eff) X(particle) X(initializer) X(modify)
#define THEME_TEXT_SECTIONS(X) \
    X(text)                    \
    X(colorAction)             \
    X(positionAction) X(scaleAction) X(rotationAction) X(fadeAction) X(waveAction) X(colorFlowAction)

#define THEME_SPRITE_MODIFIER_TYPES(X)                                                                    \
    X(ParallelEntitymodify)                                                                               \
    X(SequenceEntitymodify)                                                                               \
    X(LoopEntitymodify) X(Pathmodify) X(Rotationmodify) X(Scalemodify) X(Movemodify) X(Alphamodify)       \
        X(Delaymodify) X(Colormodify) X(MoveBymodify) X(MoveTomodify) X(Show) X(Hide) X(Blink) X(FadeIn)  \
            X(FadeOut) X(Place) X(BezierTo) X(BezierBy) X(SkewTo) X(SkewBy) X(JumpTo) X(JumpBy)           \
                X(FadeOutTRTiles) X(FadeOutBLTiles) X(FadeOutUpTiles) X(FadeOutDownTiles) X(TurnOffTiles) \
                    X(SplitRows) X(SplitCols) X(PageTurn3D) X(Waves3D)
#define THEME_PARTICLE_TYPES(X)     \
    X(PointParticleEmitter)         \
    X(CircleOutlineParticleEmitter) \
    X(CircleParticleEmitter) X(RectangleOutlineParticleEmitter) X(RectangleParticleEmitter)
#define THEME_INITIALIZER_TYPES(X)                                                               \
    X(ExpireParticleInitializer)                                                                 \
    X(AccelerationParticleInitializer)                                                           \
    X(AlphaInitializer) X(BlendFunctionParticleInitializer) X(ColorParticleInitializer)          \
        X(GravityParticleInitializer) X(RotationParticleInitializer) X(ScaleParticleInitializer) \
            X(VelocityParticleInitializer)
#define THEME_MODIFIER_TYPES(X) \
    X(AlphaParticlemodify)      \
    X(ColorParticlemodify) X(OffCameraExpireParticlemodify) X(RotationParticlemodify) X(ScaleParticlemodify)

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
