/*
 * Describes the theme file formats as compile-time data: which file kinds exist, which elements
 * stand where, what an attribute holds and which attributes a chosen type reads. Attribute rows
 * are made by a() and refined by chained member calls that return changed copies; a row with a
 * fixed value list points to a ThemeEnumSpec, which holds the values and the rule for comparing
 * text with them. ThemeElement ties the tables together, as index of the element table and key of
 * the attribute and variant rows. The static_asserts at the end stop the build when element order,
 * attribute grouping or a variant's attribute names no longer fit.
 */
#pragma once
// The theme schema's vocabulary and its data (ThemeSchema.h is the way in): in a header so that
// attribute keys are checked against it while the code compiles. Elements follow ThemeElement's
// order, and attributes are grouped by element in the same order.
#include "core/theme/ThemeTables.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

// The values index kThemeFileKinds, whose rows stand in the same order. The six kinds take 0 to 5,
// and Count is 6. A new kind goes before Count, with its row at the same position in that table.
enum class ThemeFileKind : std::uint8_t { Locker, Sprite, Effect, Modifier, Text, ParticleDefinition, Count };

// A new element needs its row in kThemeElements at the same position, and its attributes in
// kThemeAttributes between those of its neighbours; the build stops otherwise. Elements that share
// a spelling are still separate values: "eff" is the name of Effects, DecorationEffect and
// EffectRoot, told apart by file and parent.
enum class ThemeElement : std::uint8_t {
    // lwp.xml
    LockerRoot,
    // The three item elements below it accept a tag of any name, so a child's tag does not tell
    // them apart; the type attribute of this element does.
    Background,
    // Also what the items become for an unknown type: a background of type "Slides" still has
    // pictures as its items, according to kThemeBackgroundTypeEnum.
    BackgroundImage,
    // One of three elements spelled "sprite", with DecorationSprite and SpriteRoot. This one takes
    // any tag name, so the spelling is the documented form and not a condition.
    BackgroundSprite,
    // Its width and height rows are marked overwritten, so the schema knows the names although a
    // value written in the file does not survive loading.
    BackgroundVideo,
    // A section without attribute rows: themeAttributes gives an empty span for it, and
    // findThemeAttribute gives nullptr whatever the name.
    Effects,
    // Has six attributes, and DecorationEffect repeats the same six. A new attribute for particle
    // effects needs a row under both elements to be known in both places.
    EffectItem,
    // Its three child rows have anyName off, in contrast to the items of Effects. That is why an
    // unknown tag is dropped here but accepted there.
    Decorations,
    // The ripple is chosen by an exact match, so globalEffect="ripple" in small letters leaves an
    // ordinary sprite that needs its src.
    DecorationSprite,
    // Adds width and height to the attributes of EffectItem, both marked overwritten by the root's
    // values.
    DecorationEffect,
    // Its src names a text style and not a file or directory, unlike the src of the two other
    // decorations, so path checks do not apply to it.
    DecorationText,
    // Has an element row but no attribute rows. It still takes a number, 11, and removing it would
    // move the elements behind it, so table and enumeration have to change together.
    TouchEffect,
    // Sprite.xml
    SpriteRoot,
    // How many of its items count depends on the sprite's type. With three items, a Static sprite
    // uses the first, while a Senior sprite uses all three.
    Resources,
    // Its variants are selected by the sprite's type from the parent element and, in a composite,
    // by its own "as" as well. The attribute rows are the sum of what these variants read.
    ResourceItem,
    // The order of its items matters, because taps go through them in turn: with two items the
    // third tap plays the first one again.
    Click,
    // Unlike the resource items, it selects its variant by an attribute of its own, "type", whose
    // rule is an exact match.
    ClickItem,
    // Its content is element text, so it has neither attribute rows nor a record name. It shares
    // the value it sets with the root's modify attribute.
    SpriteModify,
    // Names a record class but has no attribute rows, so the schema knows no attribute that could
    // stand on it.
    B2BodyDef,
    // eff.xml
    EffectRoot,
    // The size of a particle comes from width alone; the height row is marked unused. Without a
    // width the unit reads 0, and multiples of it are 0 too.
    Particle,
    // The order of the items carries meaning. AlphaInitializer has to come before
    // ColorParticleInitializer if the colour is to take its alpha.
    Initializers,
    // Its rows cover nine kinds together, so a listed attribute is not read by each of them:
    // minTime belongs to ExpireParticleInitializer and means nothing on a
    // ScaleParticleInitializer.
    InitializerItem,
    // One of three elements spelled "modify", with SpriteModify and Modify. This one is a
    // container in eff.xml and has no type of its own.
    ParticleModifiers,
    // Its five kinds pair a from value with a to value, apart from OffCameraExpireParticlemodify,
    // which reads nothing but its type.
    ParticleModifierItem,
    // modifier files
    Modify,
    // Belongs to a Pathmodify, where the order of the points is the path. By the variant's
    // formula, four points with a pDuration of 3 give 3 / 4 = 0.75 seconds for a move.
    ModifyPoint,
    // text description files
    TextRoot,
    // Leaving the element out and leaving its attributes out differ: without the element duration
    // is 0.8 and num 3, while an empty element gives 0 for both.
    ColorAction,
    // Its duration counts twice against maxDuration. With a maxDuration of 3.2 the longest that
    // fits is 1.6.
    PositionAction,
    // Its duration counts four times against maxDuration, so under a maxDuration of 3.2 the limit
    // is 0.8.
    ScaleAction,
    // Uses the same factor of four as ScaleAction: a duration of 1 second needs a maxDuration of
    // at least 4.
    RotationAction,
    // Has the duration as its single attribute, and it counts once against maxDuration.
    FadeAction,
    // An element that gives only its duration ends with num 0 and amplitude 0, not with the
    // initial 1 and 8, because a present element replaces the whole action.
    WaveAction,
    // The one timed action that maxDuration does not limit. Its duration has a lower bound of
    // 0.001 instead, and a missing attribute reads 0, so a present element has to state a
    // duration.
    ColorFlowAction,
    // .plist particle definition files: the keys of the top dictionary
    ParticleDefinitionKeys,
    // Number of elements, 36, and the size of arrays indexed by element. It also stands for "no
    // element": as the parent of a file's root, and as the observer's answer for an ignored
    // element.
    Count,
};

// The position of a value selects its printed name in themeValueTypeName: GridSize is 12 and finds
// "grid size" there. A type inserted here needs its name inserted at the same position, since the
// build compares the counts and not the order.
enum class ThemeValueType : std::uint8_t {
    // By this rule "12px" reads 12 and "-3" reads -3, so trailing text is no error by itself; a
    // lower bound has to come from the row's range.
    Integer,          // leading decimal digits after an optional sign
    // Used for maxRate and for the text root's flag. Both rows have a minimum of 1, so a negative
    // number, read as 0, falls outside their range.
    UnsignedInteger,  // as Integer; a negative number reads 0
    // Without a default in its row, an absent number is reported as "0", the same as for the two
    // integer types.
    Float,            // a decimal number with optional fraction and exponent
    Text,             // free text
    // "TRUE", "yes" and "1" therefore leave a flag off. The row for "visible" turns the rule
    // round, so there the same three texts leave it on.
    Flag,             // on only for the exact text "true" (off only for "false": flagOnUnlessFalse)
    // A row of this type also needs oneOf(), since the type alone does not say which values are
    // listed.
    Enum,             // one of the listed values
    // Where the name is looked up differs by element: from the theme root for a background image,
    // from the sprite or effect directory for a resource item or a particle.
    Picture,          // a PNG or JPEG file
    SpriteDirectory,  // a directory holding Sprite.xml
    // The form is decided by the text: a name containing ".plist" is a definition file, another
    // name is a directory. Several attributes of the effect items count for the first form only.
    EffectSource,     // a directory holding eff.xml, or a .plist file
    // Two elements differ in where the name starts: the background's modify is a path from the
    // theme root, the sprite's a bare name in its directory.
    ModifierFile,     // a modifier file
    VideoFile,        // a file that must exist; nothing is shown
    // The list belongs to a frame range. For frames 2 to 5 four times are expected; with "100,200"
    // the frames take 100, 200, 200 and 200.
    FrameTimes,       // milliseconds, separated by ","
    // The order is columns first: "12,8" is 12 cells across and 8 down.
    GridSize,         // columns and rows, separated by ","
    // Two separators nest here: "0.1,0.2;0.5,0.5;0.9,0.2" holds three points, the number a Bezier
    // needs for its two control points and its end.
    PointList,        // points "x,y" separated by ";"
    // The components go to 255, unlike the ColorComponent unit of the particle attributes, which
    // goes to 1. Values cannot be copied from one to the other unchanged.
    Colors,           // red, green, blue triples of 0 to 255, separated by ","
    // Several missions can share one attribute, as in "lamp=SHOW,door=HIDE". The names are those
    // that other parts give in their "name" attribute.
    Mission,          // click missions "name=SHOW", separated by ","
    FontName,         // a font family name
    // Rows of this type carry a value list as well, so code that wants to know whether a list
    // exists should test the values pointer and not compare the type with Enum.
    TextStyle,        // an animated text style (a name or the beginning of one)
    // fitHeight="0" and fitHeight="yes" mean the same here, because neither text is empty.
    Presence,         // only whether the text is empty counts
    // Number of types, 19. themeValueTypeName asserts that its list of names has this length.
    Count,
};

// The position of a value selects its words in themeUnitName, so both lists have to change
// together. A unit is information for the reader of a value and sets no bounds of its own.
enum class ThemeUnit : std::uint8_t {
    // What a row has until in() is called. themeUnitName gives an empty text for it, so a printed
    // unit needs a test for this case.
    None,
    // On a 720 x 1280 screen (0.5, 0.25) is the point 360 from the left and 320 from the top.
    ScreenFraction,   // of the visible screen, x from the left, y from the top
    // With a root width of 720, a size of 360 is half the design width on each screen, whatever
    // the screen's own width is.
    DesignUnits,      // of the root's width × height, mapped by the perfect-fit scale
    // Measured on the picture before scaling, so replacing a picture by one of another size moves
    // a centre given in this unit.
    PicturePixels,    // of the picture, from its top-left corner
    // y runs the other way than in ScreenFraction: 0.25 is a quarter of the height above the
    // bottom edge, not below the top.
    PictureFraction,  // of the picture, x from the left, y from the bottom
    // Not adapted to the screen, so a spread of 100 points covers a smaller share of a larger
    // screen.
    ScreenPoints,     // engine points, not scaled
    // Clockwise turns are positive: from 0 to 90, a hand that points to 12 o'clock ends at 3
    // o'clock.
    Degrees,          // clockwise
    // Used for modifiers, effects and text actions, while the frame times of sprites are in
    // milliseconds.
    Seconds,
    // Used for the frame times of resource and click items. Half a second is 500 here and 0.5 in
    // an attribute measured in Seconds.
    Milliseconds,
    // Opacity rows state their bounds with a separate range(0, 1); the variance rows leave it out,
    // as they hold a spread and not an opacity.
    Opacity,         // 0 (clear) to 1 (opaque)
    // The components stand in separate attributes, such as minRed and maxRed, in contrast to the
    // comma-separated Colors type.
    ColorComponent,  // 0 to 1
    // The size in points is the product with the particle's width: a width of 20 and a minScale of
    // 1.5 give 30 points.
    ParticleWidths,  // multiples of the particle's "width"
    // The sign of y depends on the attribute: minVelocityY counts downwards, so -50 is a rise of
    // 50 points a second.
    PointsPerSecond,
    PointsPerSecondSquared,
    // The number in the file is a size at that reference screen, so the same text keeps its
    // proportion on another screen.
    FontSize,  // for a 720 × 1280 screen
    // Number of units, 15, which themeUnitName compares with the length of its own list.
    Count,
};

// How a value is compared with an enumeration's values.
enum class ThemeMatch : std::uint8_t {
    // Letter case counts: "hourhand" is not the part kind "HourHand".
    Exact,
    // "static", "STATIC" and "Static" select the same sprite type. themeNameEquals makes the
    // comparison.
    IgnoreCase,
    // Extra text around a value does no harm: "kPositionTypeFree" matches Free, index 2.
    Substring,         // the first value the text contains
    // The list's order settles ties: "color" begins three styles and gives colorchange, the first
    // of them, whereas "colorR" is long enough for colorrightflow.
    PrefixIgnoreCase,  // the first value the text is the beginning of
};

// Separates a name that is known from a value that has an effect. Rows of all three kinds stay in
// the table, so a file that uses such an attribute is not using an unknown name.
enum class ThemeReading : std::uint8_t {
    // The state of a row that calls neither unused() nor overwritten().
    Read,
    // Marks the row and not the element: on a ResourceItem "loop" is unused while "duration"
    // beside it is read.
    Unused,       // read but not used, or stored and read by nothing
    // Found on width and height below the locker file's root. A decoration with width 10 under a
    // root of width 720 ends with 720.
    Overwritten,  // replaced by the root's value when the file is read
};

// An infinite bound needs no special case in a range check, since no finite number lies beyond it.
// Code that prints a range has to test for it.
inline constexpr double kThemeNoLimit = std::numeric_limits<double>::infinity();

// Pairs a list of values with the rule for comparing them, so that themeEnumIndex can serve all
// enumerations with one loop. The specs below have static storage, which lets attribute rows keep
// plain pointers to them.
struct ThemeEnumSpec {
    // A label for messages and the reference, not something that is matched against a file.
    std::string_view name;
    // A view on one of the arrays below, which have static storage. The order has an effect: it is
    // the index themeEnumIndex returns, and the first match wins under the rules that compare
    // parts.
    std::span<const std::string_view> values;
    // Also decides how a variant is found, because findThemeVariant takes the rule from the
    // element's "type" attribute.
    ThemeMatch match;
    // What any other value does, for the reference; unknownDrops: the record builds nothing.
    std::string_view otherwise;
    // Tells a lost record from a fallback. An unknown sprite type builds nothing, so it is true
    // there; an unknown background type still shows pictures, so it is false.
    bool unknownDrops;
};

// One attribute of one element. The first four members have no defaults and are filled by a(); the
// others start at no unit, no bounds, no default text and a reading of Read. The member functions
// return changed copies, so a row is written as a chain and evaluated while compiling, and the
// order of calls matters just where two of them set the same member.
struct ThemeAttributeSpec {
    // Rows with the same element form one block, so this member serves as the sort key as well as
    // the owner.
    ThemeElement element;
    // Compared letter for letter, so "pTox" does not find "pToX". A name is unique within its
    // element, while names such as "src" occur under many elements.
    std::string_view name;
    // Also chooses the fallback when defaultValue is empty: "0" for the three number types, "off"
    // for a flag and "none" for the rest.
    ThemeValueType type;
    // Carries the rules that the other members cannot express, such as twice a PositionAction's
    // duration having to fit into maxDuration.
    std::string_view meaning;
    // Does not imply a range: an angle in Degrees has no bounds here, and an Opacity gets its own
    // from range().
    ThemeUnit unit = ThemeUnit::None;
    // The bound itself is allowed: the ColorFlowAction duration has 0.001 here and is described as
    // "At least 0.001".
    double minimum = -kThemeNoLimit;
    // Going beyond it need not be an error. maxRate ends at 16384 with refusedOutside off, and its
    // text says that larger numbers are capped.
    double maximum = kThemeNoLimit;
    // The loader refuses values outside the range (an error), rather than reading them oddly.
    bool refusedOutside = false;
    // Empty means that themeDefaultValue falls back on the type. The text is for people and need
    // not be a value: "for ever" and "0 (3 without the element)" both occur, so it must not be
    // parsed as a number.
    std::string_view defaultValue = {};
    // A row marked Unused or Overwritten keeps its type and range, which still describe the text
    // but no longer an effect.
    ThemeReading reading = ThemeReading::Read;
    // Null for a row without a value list, so it has to be tested before use, as variantMatch
    // does.
    const ThemeEnumSpec* values = nullptr;
    // A flag the loader reads as on unless it says exactly "false".
    bool flagOnUnlessFalse = false;

    // Works on a copy of the object it is called on, so what earlier calls in the chain set is
    // kept.
    constexpr ThemeAttributeSpec in(ThemeUnit u) const {
        ThemeAttributeSpec copy = *this;
        copy.unit = u;
        return copy;
    }
    // Sets both bounds at once, so an open end has to be written as kThemeNoLimit. Called after
    // refused(), it replaces the bounds but leaves the refusal on.
    constexpr ThemeAttributeSpec range(double low, double high) const {
        ThemeAttributeSpec copy = *this;
        copy.minimum = low;
        copy.maximum = high;
        return copy;
    }
    // Takes the copy from range(), which already holds the new bounds, and marks it. With
    // refused(1, kThemeNoLimit) on "col", 0 is an error and 1 the smallest number accepted, which
    // keeps the division of the picture's width by col defined.
    constexpr ThemeAttributeSpec refused(double low, double high) const {
        ThemeAttributeSpec copy = range(low, high);
        copy.refusedOutside = true;
        return copy;
    }
    // Stores a view and not a copy, so the text has to live as long as the table; the rows pass
    // string literals.
    constexpr ThemeAttributeSpec byDefault(std::string_view value) const {
        ThemeAttributeSpec copy = *this;
        copy.defaultValue = value;
        return copy;
    }
    // Goes together with byDefault("shown") on "visible": an absent attribute and a text such as
    // "no" leave the part shown, and the exact text "false" hides it.
    constexpr ThemeAttributeSpec offOnlyByFalse() const {
        ThemeAttributeSpec copy = *this;
        copy.flagOnUnlessFalse = true;
        return copy;
    }
    // For attributes whose name is valid but whose value changes nothing. Keeping the row keeps
    // the attribute key compiling and lets variants list the name.
    constexpr ThemeAttributeSpec unused() const {
        ThemeAttributeSpec copy = *this;
        copy.reading = ThemeReading::Unused;
        return copy;
    }
    // Writes the same member as unused(), so in a chain with both the later call would decide.
    constexpr ThemeAttributeSpec overwritten() const {
        ThemeAttributeSpec copy = *this;
        copy.reading = ThemeReading::Overwritten;
        return copy;
    }
    // Keeps the address of its argument, so it has to be given an object with static storage, as
    // the enumeration constants below are. It leaves type alone, which lets TextStyle rows have a
    // list too.
    constexpr ThemeAttributeSpec oneOf(const ThemeEnumSpec& e) const {
        ThemeAttributeSpec copy = *this;
        copy.values = &e;
        return copy;
    }
};

// One element and its place in its file. The parent links turn the flat table into a tree, which
// themeChildElements reads from the other side.
struct ThemeElementSpec {
    // Equals the row's index. It looks redundant, but elementsInOrder needs it to notice a row in
    // the wrong place.
    ThemeElement element;
    // Together with parent it separates equal spellings: "text" is a decoration in the locker file
    // and the root in a text file.
    ThemeFileKind file;
    // The documented spelling; element names match in any letter case.
    std::string_view name;
    // Where it stands: Count for the root of its file. A modifier nests in itself.
    ThemeElement parent;
    // The parser takes an element of any name here (the items of a section).
    bool anyName;
    // Empty where the element makes no record of its own, as for SpriteModify and
    // ParticleDefinitionKeys.
    std::string_view record;
    // Describes the element as a whole; rules for single values stand in the attribute rows.
    std::string_view meaning;
};

// The attributes one value of a selecting attribute reads ("type" of a modifier, an
// initializer or a click item, a sprite's type or a composite part's "as"): names separated
// by blanks. Attributes of the element that neither list names are not read for that value.
struct ThemeVariantSpec {
    // Variants of one element have to stand together, because themeVariants stops at the first row
    // of another element.
    ThemeElement element;
    // A composite's part is selected by two attributes, so its text joins the sprite's type and
    // the part's "as" with a blank: "Senior Battery". The first word alone, "Senior", is the plain
    // picture.
    std::string_view value;
    // The order of the names has no effect on a lookup. Each name must have a row under the same
    // element, which the build checks, so renaming an attribute means changing these texts too.
    std::string_view reads;
    // Listed for this value in older guides but not read.
    std::string_view ignored;
    // States what the value does, including results that its name does not suggest, such as a
    // reversed Scalemodify moving the anchor alone.
    std::string_view meaning;
};

// Links a kind of file to its root element, from which the rest of its tree can be reached through
// themeChildElements.
struct ThemeFileKindSpec {
    // Repeats the row's position, which themeFileKindSpec uses as its index.
    ThemeFileKind kind;
    // Doubles as part of a file name, so a change here reaches beyond the wording of the
    // reference.
    std::string_view name;  // "locker", also the XSD's file name
    // A description and not a pattern to match: the modifier kind has "any name", since the name
    // comes from another element's attribute.
    std::string_view file;  // how the theme names the file
    // For the modifier kind this is Modify, the element that also nests in itself, so being at the
    // root does not follow from the element there.
    ThemeElement root;
    std::string_view meaning;
};

// Turns a bare name from a list macro into a string_view of its spelling. The comma belongs to the
// macro because the lists put nothing between their entries; the one left at the end is allowed in
// an initializer.
#define THEME_NAME_VIEW(name) std::string_view(#name),
// Filled from a shared list, so a name added there is accepted here without a change. It still
// needs a row in kThemeVariants before the schema can say which attributes it reads.
inline constexpr std::string_view kThemeSpriteModifierTypes[] = {
    THEME_SPRITE_MODIFIER_TYPES(THEME_NAME_VIEW)};
// The values for an effect root's type, matched in any letter case. The variants under EffectRoot
// say which spread attributes a shape reads.
inline constexpr std::string_view kThemeParticleTypes[] = {THEME_PARTICLE_TYPES(THEME_NAME_VIEW)};
// The order of this list gives the index of an initializer type. It does not set the order in
// which items apply, which is that of the file.
inline constexpr std::string_view kThemeInitializerTypes[] = {THEME_INITIALIZER_TYPES(THEME_NAME_VIEW)};
// Comes from THEME_MODIFIER_TYPES, the modifiers of particles; the modifiers of sprites are in
// THEME_SPRITE_MODIFIER_TYPES.
inline constexpr std::string_view kThemeParticleModifierTypes[] = {THEME_MODIFIER_TYPES(THEME_NAME_VIEW)};
#undef THEME_NAME_VIEW

// These names return as selecting values of the ResourceItem variants, so a new sprite type needs
// an entry in both places.
inline constexpr std::string_view kThemeSpriteTypes[] = {"Static", "Animated", "Senior"};
// The six named kinds return with "Senior" in front as variants of ResourceItem. A new kind needs
// such a row, or no variant is found for its parts.
inline constexpr std::string_view kThemePartKinds[] = {"",           "Animated",    "HourHand", "MinuteHand",
                                                       "SecondHand", "ClockNumber", "Battery"};
// Image is what themes write for pictures; like any other value, it is not compared.
inline constexpr std::string_view kThemeBackgroundTypes[] = {"AutoParallaxBackground", "Video", "Image"};
// The third value unites the other two: its variant reads src as well as the frame attributes.
inline constexpr std::string_view kThemeClickTypes[] = {"modify", "animation", "both"};
// A list of one value makes the attribute a switch: this text turns the ripple on, and another
// text leaves the sprite as it is.
inline constexpr std::string_view kThemeRippleEffect[] = {"Ripple"};
// Separate from the ripple's list because the attribute of the same name, globalEffect, takes a
// different word on an effect than on a sprite.
inline constexpr std::string_view kThemeParticleEffect[] = {"Particle"};
// The order is a priority, since these are searched for inside the text: a value containing both
// Grouped and Free counts as Grouped.
inline constexpr std::string_view kThemePositionTypes[] = {"Grouped", "Relative", "Free"};
// A single value again: "link" keeps an item from running on a touch, and other texts leave it
// open to both ways.
inline constexpr std::string_view kThemeTriggerModels[] = {"link"};
// The animated text styles, in label type order (the text factory's table).
inline constexpr std::string_view kThemeTextStyles[] = {
    "colorchange",  "leftcolorflowchange", "rightcolorflowchange", "positionchange", "fadechange",
    "rotatechange", "scalechange",         "colorleftflow",        "colorrightflow", "doublesideflow",
    "opacitymask",  "colormask",           "pinktransform",        "rainbowrotation"};

// "senior" and "Senior" both give index 2. An unknown type is reported as a loss, since the sprite
// is not built at all.
inline constexpr ThemeEnumSpec kThemeSpriteTypeEnum{"sprite type", kThemeSpriteTypes, ThemeMatch::IgnoreCase,
                                                    "nothing is built", true};
// Exact, in contrast to the sprite type: as="battery" is not Battery, and the part is left out.
inline constexpr ThemeEnumSpec kThemePartKindEnum{"part kind", kThemePartKinds, ThemeMatch::Exact,
                                                  "the part is left out", true};
// An unknown type costs nothing but the special treatment, so it does not drop the record; the
// items are then taken as pictures.
inline constexpr ThemeEnumSpec kThemeBackgroundTypeEnum{"background type", kThemeBackgroundTypes,
                                                        ThemeMatch::Exact, "the items are pictures", false};
// An unknown shape still emits, from a point, so the effect stays visible and unknownDrops is
// false.
inline constexpr ThemeEnumSpec kThemeEmitterTypeEnum{"emitter type", kThemeParticleTypes,
                                                     ThemeMatch::IgnoreCase, "a point emitter", false};
// A misspelt type skips that one item; the other initializers still apply.
inline constexpr ThemeEnumSpec kThemeInitializerTypeEnum{"initializer type", kThemeInitializerTypes,
                                                         ThemeMatch::IgnoreCase, "the item is skipped", true};
// Treats an unknown type as the initializers do: the item is lost and the effect remains.
inline constexpr ThemeEnumSpec kThemeParticleModifierTypeEnum{
    "particle modifier type", kThemeParticleModifierTypes, ThemeMatch::IgnoreCase, "the item is skipped",
    true};
// The otherwise text covers unknown names. A known name can come to the same result: Colormodify
// is in the variants and makes no action either.
inline constexpr ThemeEnumSpec kThemeModifierTypeEnum{"modifier type", kThemeSpriteModifierTypes,
                                                      ThemeMatch::IgnoreCase, "no action", true};
// Exact, so type="Both" adds nothing to the taps, while a modifier's type may be written in any
// letter case.
inline constexpr ThemeEnumSpec kThemeClickTypeEnum{"click type", kThemeClickTypes, ThemeMatch::Exact,
                                                   "the item adds nothing", true};
// A text other than "Ripple" gives a normal sprite, so a spelling mistake shows up as a sprite and
// not as a missing item.
inline constexpr ThemeEnumSpec kThemeRippleEnum{"sprite effect", kThemeRippleEffect, ThemeMatch::Exact,
                                                "a sprite as usual", false};
// A text other than "Particle" leaves the effect at its place in the scene instead of tying it to
// the finger.
inline constexpr ThemeEnumSpec kThemeParticleEffectEnum{"effect use", kThemeParticleEffect, ThemeMatch::Exact,
                                                        "a scene or decoration effect", false};
// Without a match the setting of the particle definition file stays in force, so an absent
// attribute and an unknown one act alike.
inline constexpr ThemeEnumSpec kThemePositionTypeEnum{"position type", kThemePositionTypes,
                                                      ThemeMatch::Substring, "the file's own setting", false};
// Other texts do not disable the item: it then runs on a touch and through a link.
inline constexpr ThemeEnumSpec kThemeTriggerModelEnum{"trigger model", kThemeTriggerModels, ThemeMatch::Exact,
                                                      "the item runs on a touch too", false};
// An unknown style still shows the label, as plain text, so the record is kept.
inline constexpr ThemeEnumSpec kThemeTextStyleEnum{"text style", kThemeTextStyles,
                                                   ThemeMatch::PrefixIgnoreCase, "plain text", false};

// The rows follow ThemeFileKind, because themeFileKindSpec goes straight to the row by the kind's
// value. The root column is where a walk through a file's elements starts; Modify and
// ParticleDefinitionKeys show that a root may also nest in itself or stand for plain keys.
inline constexpr ThemeFileKindSpec kThemeFileKinds[] = {
    {ThemeFileKind::Locker, "locker", "lwp.xml at the theme root; resource/locker.xml in a DIY sub-theme",
     ThemeElement::LockerRoot, "The root file: design size, background, effects, decorations."},
    {ThemeFileKind::Sprite, "sprite", "Sprite.xml in a sprite directory", ThemeElement::SpriteRoot,
     "What a sprite is: a picture, a frame animation or a composite, its modifier and its clicks."},
    {ThemeFileKind::Effect, "effect", "eff.xml in an effect directory", ThemeElement::EffectRoot,
     "A particle effect: the emitter, the particle picture, initializers and modifiers."},
    {ThemeFileKind::Modifier, "modifier", "any name, from a modify or a click src", ThemeElement::Modify,
     "Motion: a tree of modify elements, turned into one action."},
    {ThemeFileKind::Text, "text", "a file of the text parameter directory", ThemeElement::TextRoot,
     "Parameters of the animated text styles."},
    {ThemeFileKind::ParticleDefinition, "particle-definition", "a .plist named by an effect src",
     ThemeElement::ParticleDefinitionKeys,
     "A particle definition property list: a dictionary of numbers, loaded as it is."},
};

// One row for each element, at the index of its enumerator. themeChildElements collects the rows
// by parent in this order, so Modify yields Modify and ModifyPoint. A parent of Count marks a
// file's root; the modifier file is the exception, because its root is the same element as the
// modifiers inside it. Rows with anyName take their tag as documentation, while the others are
// recognised by it.
inline constexpr ThemeElementSpec kThemeElements[] = {
    // clang-format off
    {ThemeElement::LockerRoot, ThemeFileKind::Locker, "lwp", ThemeElement::Count, false, "CLockerXml",
     "The theme's root element; its width and height are the design size every size is measured in."},
    {ThemeElement::Background, ThemeFileKind::Locker, "bg", ThemeElement::LockerRoot, false, "CBackgroundInfo",
     "The background. Its type decides what its items are; only the first background node built is shown."},
    {ThemeElement::BackgroundImage, ThemeFileKind::Locker, "image", ThemeElement::Background, true,
     "CBackgroundImageInfo",
     "A picture of a background without a type: one is fitted to the screen, two or more cycle."},
    {ThemeElement::BackgroundSprite, ThemeFileKind::Locker, "sprite", ThemeElement::Background, true,
     "CBackgroundSpriteInfo",
     "An item of an AutoParallaxBackground: the first picture of a sprite directory, placed by its top-left corner."},
    {ThemeElement::BackgroundVideo, ThemeFileKind::Locker, "video", ThemeElement::Background, true,
     "CBackgroundVideoInfo", "The item of a Video background (the last one wins); nothing is shown for it."},
    {ThemeElement::Effects, ThemeFileKind::Locker, "eff", ThemeElement::LockerRoot, false, "CEffectInfo",
     "The scene's particle effects, drawn above the decorations."},
    {ThemeElement::EffectItem, ThemeFileKind::Locker, "item", ThemeElement::Effects, true, "CEffectItemInfo",
     "One particle effect: an effect directory or a .plist particle definition file."},
    {ThemeElement::Decorations, ThemeFileKind::Locker, "decorate", ThemeElement::LockerRoot, false,
     "CDecorationInfo", "Sprites, effects and texts, drawn in file order. Other element names are dropped."},
    {ThemeElement::DecorationSprite, ThemeFileKind::Locker, "sprite", ThemeElement::Decorations, false,
     "CDecorationSpriteInfo", "A sprite from a sprite directory, or the water-ripple touch effect."},
    {ThemeElement::DecorationEffect, ThemeFileKind::Locker, "eff", ThemeElement::Decorations, false,
     "CDecorationEffectInfo", "A particle effect drawn in the decorations' order; the same attributes as an effect item."},
    {ThemeElement::DecorationText, ThemeFileKind::Locker, "text", ThemeElement::Decorations, false,
     "CDecorationTextInfo", "An animated text label, placed by its centre."},
    {ThemeElement::TouchEffect, ThemeFileKind::Locker, "toucheff", ThemeElement::LockerRoot, false, "CTouchEffect",
     "Stored and read by nothing: the touch effect is a decoration sprite with globalEffect=\"Ripple\" or a .plist "
     "effect with globalEffect=\"Particle\"."},

    {ThemeElement::SpriteRoot, ThemeFileKind::Sprite, "sprite", ThemeElement::Count, false, "CSpriteXml",
     "The sprite's root element: its type, its modifier file."},
    {ThemeElement::Resources, ThemeFileKind::Sprite, "res", ThemeElement::SpriteRoot, false, "CResourceInfo",
     "The sprite's pictures: Static and Animated use the first item only, Senior every item."},
    {ThemeElement::ResourceItem, ThemeFileKind::Sprite, "item", ThemeElement::Resources, true,
     "CResourceImageInfo", "One picture; what it reads depends on the sprite's type and, in a composite, on its as."},
    {ThemeElement::Click, ThemeFileKind::Sprite, "click", ThemeElement::SpriteRoot, false, "CClickInfo",
     "What taps do: a tap plays the next item in turn (Static and Animated sprites)."},
    {ThemeElement::ClickItem, ThemeFileKind::Sprite, "event", ThemeElement::Click, true, "CClickEventInfo",
     "One tap's reaction: a modifier file, frames of the grid picture, or both."},
    {ThemeElement::SpriteModify, ThemeFileKind::Sprite, "modify", ThemeElement::SpriteRoot, false, "",
     "Its text names the sprite's modifier file, like the root's modify attribute (the later one wins)."},
    {ThemeElement::B2BodyDef, ThemeFileKind::Sprite, "b2BodyDef", ThemeElement::SpriteRoot, false,
     "CB2BodyDefInfo", "Stored and read by nothing."},

    {ThemeElement::EffectRoot, ThemeFileKind::Effect, "eff", ThemeElement::Count, false, "CEffectXml",
     "The emitter: shape, position, capacity and rate."},
    {ThemeElement::Particle, ThemeFileKind::Effect, "particle", ThemeElement::EffectRoot, false, "CParticleInfo",
     "The particle picture and the size unit of the scale items."},
    {ThemeElement::Initializers, ThemeFileKind::Effect, "initializer", ThemeElement::EffectRoot, false,
     "CInitializerInfo", "Start values of the particles, applied in file order (a later item wins)."},
    {ThemeElement::InitializerItem, ThemeFileKind::Effect, "item", ThemeElement::Initializers, true,
     "CInitializeItemInfo", "One initializer, chosen by its type."},
    {ThemeElement::ParticleModifiers, ThemeFileKind::Effect, "modify", ThemeElement::EffectRoot, false,
     "CModifierInfo", "How particles change over their life, applied after the initializers in file order."},
    {ThemeElement::ParticleModifierItem, ThemeFileKind::Effect, "item", ThemeElement::ParticleModifiers, true,
     "CModifierItemInfo", "One particle modifier, chosen by its type."},

    {ThemeElement::Modify, ThemeFileKind::Modifier, "modify", ThemeElement::Modify, false, "CModifierXml",
     "One modifier. The file's first modify is the root, whose own attributes are not read; its children are the "
     "motion."},
    {ThemeElement::ModifyPoint, ThemeFileKind::Modifier, "point", ThemeElement::Modify, false,
     "CModifierPointInfo", "A point of the enclosing Pathmodify."},

    {ThemeElement::TextRoot, ThemeFileKind::Text, "text", ThemeElement::Count, false, "CTextXml",
     "The file's root: it counts only with a non-zero flag."},
    {ThemeElement::ColorAction, ThemeFileKind::Text, "colorAction", ThemeElement::TextRoot, false,
     "CColorActionInfo", "Colour change; an absent element keeps the initial values."},
    {ThemeElement::PositionAction, ThemeFileKind::Text, "positionAction", ThemeElement::TextRoot, false,
     "CPositionActionInfo", "Position change."},
    {ThemeElement::ScaleAction, ThemeFileKind::Text, "scaleAction", ThemeElement::TextRoot, false,
     "CScaleActionInfo", "Scaling."},
    {ThemeElement::RotationAction, ThemeFileKind::Text, "rotationAction", ThemeElement::TextRoot, false,
     "CRotationActionInfo", "Rotation."},
    {ThemeElement::FadeAction, ThemeFileKind::Text, "fadeAction", ThemeElement::TextRoot, false,
     "CFadeActionInfo", "Fading."},
    {ThemeElement::WaveAction, ThemeFileKind::Text, "waveAction", ThemeElement::TextRoot, false,
     "CWaveActionInfo", "Waving."},
    {ThemeElement::ColorFlowAction, ThemeFileKind::Text, "colorFlowAction", ThemeElement::TextRoot, false,
     "CColorFlowActionInfo", "Colour flow."},

    {ThemeElement::ParticleDefinitionKeys, ThemeFileKind::ParticleDefinition, "dict", ThemeElement::Count, false,
     "", "The keys of the file's top dictionary (their values are numbers unless noted)."},
    // clang-format on
};

namespace themeschema {
using E = ThemeElement;
using T = ThemeValueType;
using U = ThemeUnit;

// Starts a row with the four members that have no default and leaves the others at theirs. A bare
// a(...) is thus a complete row: read, without unit, bounds or value list.
constexpr ThemeAttributeSpec a(E element, std::string_view name, T type, std::string_view meaning) {
    return ThemeAttributeSpec{element, name, type, meaning};
}
}  // namespace themeschema

// Holds the attributes in blocks that follow ThemeElement; elements without attributes, such as
// Effects and Click, have no block. A row reads from left to right: a() says what the attribute
// is, and the calls after it narrow it, so .in(ThemeUnit::Seconds).range(0, kThemeNoLimit) means
// seconds from 0 upwards. The attr keys are looked up here while compiling, so renaming a row
// breaks the code that uses the old name instead of changing its behaviour unnoticed. A new row
// goes into its element's block, under a name that block does not have yet.
inline constexpr ThemeAttributeSpec kThemeAttributes[] = {
    // clang-format off
    // --- lwp.xml ---
    themeschema::a(ThemeElement::LockerRoot, "width", ThemeValueType::Integer,
        "Design width: every size of the theme is in units of width x height, fitted to the screen by the "
        "perfect-fit scale. Also copied into every decoration item and the video record.")
        .in(ThemeUnit::DesignUnits).range(1, kThemeNoLimit),
    themeschema::a(ThemeElement::LockerRoot, "height", ThemeValueType::Integer, "Design height, used like width.")
        .in(ThemeUnit::DesignUnits).range(1, kThemeNoLimit),

    themeschema::a(ThemeElement::Background, "type", ThemeValueType::Enum,
        "AutoParallaxBackground: the items are sprite directories. Video: the item is a video placeholder. "
        "Absent or anything else: the items are pictures. It must stand on bg itself.")
        .oneOf(kThemeBackgroundTypeEnum),
    themeschema::a(ThemeElement::Background, "duration", ThemeValueType::Float,
        "Seconds between the pictures of a cycling background (two or more pictures).")
        .in(ThemeUnit::Seconds).range(0, kThemeNoLimit).byDefault("0"),
    themeschema::a(ThemeElement::Background, "modify", ThemeValueType::ModifierFile,
        "Modifier file (path from the theme root) the pictures of a cycling background take turns to play with "
        "its reverse; used only when the value contains .xml."),

    themeschema::a(ThemeElement::BackgroundImage, "src", ThemeValueType::Picture,
        "The picture, by path from the theme root."),
    themeschema::a(ThemeElement::BackgroundImage, "width", ThemeValueType::Float,
        "Width of the area the picture is fitted to (the perfect-fit scale of width x height).")
        .in(ThemeUnit::DesignUnits).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::BackgroundImage, "height", ThemeValueType::Float, "Height of that area.")
        .in(ThemeUnit::DesignUnits).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::BackgroundImage, "x", ThemeValueType::Float,
        "When the fitted picture is smaller than the screen: its top-left corner at (x, x); the one fraction stands "
        "for both directions. A single picture only.")
        .in(ThemeUnit::ScreenFraction),

    themeschema::a(ThemeElement::BackgroundSprite, "src", ThemeValueType::SpriteDirectory,
        "Sprite directory whose Sprite.xml's first resource picture is shown."),
    themeschema::a(ThemeElement::BackgroundSprite, "fitHeight", ThemeValueType::Presence,
        "Only items with a non-empty value are built."),
    themeschema::a(ThemeElement::BackgroundSprite, "width", ThemeValueType::Float, "Fitting width for the picture.")
        .in(ThemeUnit::DesignUnits).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::BackgroundSprite, "height", ThemeValueType::Float, "Fitting height.")
        .in(ThemeUnit::DesignUnits).range(0, kThemeNoLimit),

    themeschema::a(ThemeElement::BackgroundVideo, "src", ThemeValueType::VideoFile,
        "Video file, by path from the theme root; nothing is shown for it."),
    themeschema::a(ThemeElement::BackgroundVideo, "width", ThemeValueType::Text,
        "Always the root's width, written over the element's own.").overwritten(),
    themeschema::a(ThemeElement::BackgroundVideo, "height", ThemeValueType::Text,
        "Always the root's height.").overwritten(),

    themeschema::a(ThemeElement::EffectItem, "src", ThemeValueType::EffectSource,
        "A name containing .plist: a particle definition file (path from the theme root). Any other: an effect "
        "directory holding eff.xml."),
    themeschema::a(ThemeElement::EffectItem, "x", ThemeValueType::Float,
        ".plist only: the emitter's position (an effect directory takes it from eff.xml).")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::EffectItem, "y", ThemeValueType::Float, ".plist only: the emitter's position.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::EffectItem, "scale", ThemeValueType::Float,
        ".plist only: size factor f, used when above 0 (else 1); the node is scaled by 5 x f x the 720 x 1280 "
        "ratio.").byDefault("1"),
    themeschema::a(ThemeElement::EffectItem, "globalEffect", ThemeValueType::Enum,
        ".plist only: Particle makes the effect the touch effect that follows the finger.")
        .oneOf(kThemeParticleEffectEnum),
    themeschema::a(ThemeElement::EffectItem, "positionType", ThemeValueType::Enum,
        ".plist only: containing Grouped, else Relative, else Free sets how particles follow the emitter.")
        .oneOf(kThemePositionTypeEnum),

    themeschema::a(ThemeElement::DecorationSprite, "src", ThemeValueType::SpriteDirectory,
        "Sprite directory holding Sprite.xml (not read for the ripple)."),
    themeschema::a(ThemeElement::DecorationSprite, "x", ThemeValueType::Float,
        "Position of the sprite's top-left corner.").in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationSprite, "y", ThemeValueType::Float,
        "Position of the sprite's top-left corner.").in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationSprite, "name", ThemeValueType::Text,
        "Name under which click links address the sprite; a later sprite of the same name replaces it."),
    themeschema::a(ThemeElement::DecorationSprite, "globalEffect", ThemeValueType::Enum,
        "Ripple: the water ripple under the finger (the packaged lwp/ripple_texture.png) instead of a sprite.")
        .oneOf(kThemeRippleEnum),
    themeschema::a(ThemeElement::DecorationSprite, "width", ThemeValueType::Float,
        "Always the root's width, written over the element's own.").overwritten(),
    themeschema::a(ThemeElement::DecorationSprite, "height", ThemeValueType::Float,
        "Always the root's height.").overwritten(),

    themeschema::a(ThemeElement::DecorationEffect, "src", ThemeValueType::EffectSource,
        "A .plist particle definition file or an effect directory, as for an effect item."),
    themeschema::a(ThemeElement::DecorationEffect, "x", ThemeValueType::Float, ".plist only: position.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationEffect, "y", ThemeValueType::Float, ".plist only: position.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationEffect, "scale", ThemeValueType::Float, ".plist only: size factor.")
        .byDefault("1"),
    themeschema::a(ThemeElement::DecorationEffect, "globalEffect", ThemeValueType::Enum,
        ".plist only: Particle makes it the touch effect.").oneOf(kThemeParticleEffectEnum),
    themeschema::a(ThemeElement::DecorationEffect, "positionType", ThemeValueType::Enum,
        ".plist only: how particles follow the emitter.").oneOf(kThemePositionTypeEnum),
    themeschema::a(ThemeElement::DecorationEffect, "width", ThemeValueType::Float,
        "Always the root's width.").overwritten(),
    themeschema::a(ThemeElement::DecorationEffect, "height", ThemeValueType::Float,
        "Always the root's height.").overwritten(),

    themeschema::a(ThemeElement::DecorationText, "name", ThemeValueType::Text,
        "Name of the label among the decorations; the last text decoration is the one the host's font editor "
        "replaces."),
    themeschema::a(ThemeElement::DecorationText, "src", ThemeValueType::TextStyle,
        "The text style: a style name in any letter case, or its beginning (ColorL is colorleftflow); a name that "
        "matches none shows plain text.").oneOf(kThemeTextStyleEnum),
    themeschema::a(ThemeElement::DecorationText, "content", ThemeValueType::Text, "The text shown."),
    themeschema::a(ThemeElement::DecorationText, "fontsize", ThemeValueType::Integer,
        "Font size for a 720 x 1280 screen, scaled to the screen.").in(ThemeUnit::FontSize).range(1, kThemeNoLimit),
    themeschema::a(ThemeElement::DecorationText, "fontname", ThemeValueType::FontName,
        "Font family name; a face that is not installed falls back to the default face."),
    themeschema::a(ThemeElement::DecorationText, "x", ThemeValueType::Float, "Position of the label's centre.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationText, "y", ThemeValueType::Float, "Position of the label's centre.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::DecorationText, "width", ThemeValueType::Float,
        "Always the root's width; the label's position does not depend on it.").overwritten(),
    themeschema::a(ThemeElement::DecorationText, "height", ThemeValueType::Float,
        "Always the root's height.").overwritten(),

    // --- Sprite.xml ---
    themeschema::a(ThemeElement::SpriteRoot, "type", ThemeValueType::Enum,
        "Static: one picture. Animated: frames cut from a grid picture. Senior: a composite of every resource.")
        .oneOf(kThemeSpriteTypeEnum),
    themeschema::a(ThemeElement::SpriteRoot, "name", ThemeValueType::Text, "Read, not used.").unused(),
    themeschema::a(ThemeElement::SpriteRoot, "modify", ThemeValueType::ModifierFile,
        "Modifier file run on the sprite, a bare name in the sprite directory; empty means none."),

    themeschema::a(ThemeElement::ResourceItem, "src", ThemeValueType::Picture,
        "The picture, a bare name in the sprite directory (the grid picture of an animation or a battery, the digit "
        "atlas of a ClockNumber)."),
    themeschema::a(ThemeElement::ResourceItem, "as", ThemeValueType::Enum,
        "Senior parts: empty a plain picture; Animated a frame animation; HourHand, MinuteHand, SecondHand clock "
        "hands; ClockNumber a digital clock; Battery a battery gauge. Matched exactly.")
        .oneOf(kThemePartKindEnum),
    themeschema::a(ThemeElement::ResourceItem, "scale", ThemeValueType::Float,
        "Scale factor; empty means 1.").byDefault("1"),
    themeschema::a(ThemeElement::ResourceItem, "rotate", ThemeValueType::Float,
        "Rotation; when given the anchor becomes (0.3, 0) for a Static sprite and (0.5, 0.5) for a plain part.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ResourceItem, "x", ThemeValueType::Float,
        "Senior parts: position of the part's top-left corner from the composite's origin (a hand: its pivot; a "
        "ClockNumber: its bottom-left corner).").in(ThemeUnit::DesignUnits),
    themeschema::a(ThemeElement::ResourceItem, "y", ThemeValueType::Float,
        "Senior parts: the same, counted downwards.").in(ThemeUnit::DesignUnits),
    themeschema::a(ThemeElement::ResourceItem, "zOrder", ThemeValueType::Integer,
        "Drawing order of a plain part."),
    themeschema::a(ThemeElement::ResourceItem, "width", ThemeValueType::Integer,
        "ClockNumber: width of the whole digit atlas (11 cells: 0-9 and :). Battery: read, not used.")
        .in(ThemeUnit::DesignUnits),
    themeschema::a(ThemeElement::ResourceItem, "height", ThemeValueType::Integer,
        "ClockNumber: height of the digit atlas. Battery: read, not used.").in(ThemeUnit::DesignUnits),
    themeschema::a(ThemeElement::ResourceItem, "col", ThemeValueType::Integer,
        "Grid columns: a cell is the picture's width / col.").refused(1, kThemeNoLimit),
    themeschema::a(ThemeElement::ResourceItem, "row", ThemeValueType::Integer,
        "Grid rows: a cell is the picture's height / row.").refused(1, kThemeNoLimit),
    themeschema::a(ThemeElement::ResourceItem, "firstIndex", ThemeValueType::Integer,
        "First frame, cells counted row by row from 0. With lastIndex 0 too, every cell is used.")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ResourceItem, "lastIndex", ThemeValueType::Integer,
        "Last frame of the range.").range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ResourceItem, "eachDuration", ThemeValueType::FrameTimes,
        "With a frame range: one frame time per frame, in order; a range longer than the list keeps the last time.")
        .in(ThemeUnit::Milliseconds),
    themeschema::a(ThemeElement::ResourceItem, "duration", ThemeValueType::Float,
        "Without a frame range: the time of every frame (Battery: of every charging frame, truncated).")
        .in(ThemeUnit::Milliseconds).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ResourceItem, "loop", ThemeValueType::Flag,
        "Read, not used: animations always repeat.").unused(),
    themeschema::a(ThemeElement::ResourceItem, "stopFrames", ThemeValueType::Flag,
        "Animated parts: true keeps the frame animation from starting by itself."),
    themeschema::a(ThemeElement::ResourceItem, "modify", ThemeValueType::ModifierFile,
        "Modifier file run on the part; empty means none."),
    themeschema::a(ThemeElement::ResourceItem, "mission", ThemeValueType::Mission,
        "Click missions, separated by \",\": name=SHOW, name=HIDE, name=RANDOM or GOTO=page. Longer than 5 "
        "characters, it makes the part touchable."),
    themeschema::a(ThemeElement::ResourceItem, "name", ThemeValueType::Text,
        "Name under which missions of other parts address this one."),
    themeschema::a(ThemeElement::ResourceItem, "visible", ThemeValueType::Flag,
        "false (exactly) hides the part at start.").byDefault("shown").offOnlyByFalse(),
    themeschema::a(ThemeElement::ResourceItem, "pCenterX", ThemeValueType::Float,
        "Clock hands: the pivot within the hand picture, which points to 3 o'clock.").in(ThemeUnit::PictureFraction),
    themeschema::a(ThemeElement::ResourceItem, "pCenterY", ThemeValueType::Float,
        "Clock hands: the pivot within the hand picture.").in(ThemeUnit::PictureFraction),

    themeschema::a(ThemeElement::ClickItem, "type", ThemeValueType::Enum,
        "modify: run the modifier file src. animation: play frames of the sprite's grid picture. both: both.")
        .oneOf(kThemeClickTypeEnum),
    themeschema::a(ThemeElement::ClickItem, "src", ThemeValueType::ModifierFile,
        "modify and both: the modifier file, a bare name in the sprite directory."),
    themeschema::a(ThemeElement::ClickItem, "firstIndex", ThemeValueType::Integer,
        "animation and both: first frame in the sprite's grid (only an Animated sprite has one).")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ClickItem, "lastIndex", ThemeValueType::Integer, "Last frame.")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ClickItem, "eachDuration", ThemeValueType::FrameTimes,
        "Frame times, one per frame.").in(ThemeUnit::Milliseconds),
    themeschema::a(ThemeElement::ClickItem, "loopCount", ThemeValueType::Integer,
        "A value above 0 plays the frames that many times.").range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ClickItem, "link", ThemeValueType::Text,
        "Name of a decoration sprite whose click is triggered as well."),
    themeschema::a(ThemeElement::ClickItem, "triggerModel", ThemeValueType::Enum,
        "link: the item runs only when reached through a link, not on a touch of this sprite.")
        .oneOf(kThemeTriggerModelEnum),
    themeschema::a(ThemeElement::ClickItem, "stopmodify", ThemeValueType::Flag,
        "true: the sprite's running actions stop before the item runs."),

    // --- eff.xml ---
    themeschema::a(ThemeElement::EffectRoot, "type", ThemeValueType::Enum,
        "Emitter shape; outline and filled forms behave alike. Anything else emits from a point.")
        .oneOf(kThemeEmitterTypeEnum),
    themeschema::a(ThemeElement::EffectRoot, "pCenterX", ThemeValueType::Float, "Emitter position.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::EffectRoot, "pCenterY", ThemeValueType::Float, "Emitter position.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::EffectRoot, "pRadiusX", ThemeValueType::Float,
        "Circle shapes: the position spread in both directions.").in(ThemeUnit::ScreenPoints).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::EffectRoot, "pWidth", ThemeValueType::Float,
        "Rectangle shapes: the position spread in x.").in(ThemeUnit::ScreenPoints).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::EffectRoot, "pHeight", ThemeValueType::Float,
        "Rectangle shapes: the position spread in y.").in(ThemeUnit::ScreenPoints).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::EffectRoot, "maxRate", ThemeValueType::UnsignedInteger,
        "Capacity: particles alive at most (the names read the other way round; this is what they do). 0 emits "
        "nothing; more than 16384 is capped.").range(1, 16384),
    themeschema::a(ThemeElement::EffectRoot, "maxCount", ThemeValueType::Float, "Particles emitted a second.")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::EffectRoot, "minRate", ThemeValueType::Text, "Read, not used.").unused(),

    themeschema::a(ThemeElement::Particle, "src", ThemeValueType::Picture,
        "The particle picture, a bare name in the effect directory."),
    themeschema::a(ThemeElement::Particle, "width", ThemeValueType::Float,
        "Size unit W: the sizes of the scale items are multiples of it.").in(ThemeUnit::ScreenPoints)
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::Particle, "height", ThemeValueType::Float, "Read, not used.").unused(),

    themeschema::a(ThemeElement::InitializerItem, "type", ThemeValueType::Enum,
        "The initializer kind.").oneOf(kThemeInitializerTypeEnum),
    themeschema::a(ThemeElement::InitializerItem, "minTime", ThemeValueType::Float, "Shortest life.")
        .in(ThemeUnit::Seconds).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::InitializerItem, "maxTime", ThemeValueType::Float, "Longest life.")
        .in(ThemeUnit::Seconds).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::InitializerItem, "minAccelerationX", ThemeValueType::Float,
        "Radial acceleration: the mean of the X pair.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::InitializerItem, "maxAccelerationX", ThemeValueType::Float,
        "Radial acceleration.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::InitializerItem, "minAccelerationY", ThemeValueType::Float,
        "Tangential acceleration: minus the mean of the Y pair (y counts downwards).")
        .in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::InitializerItem, "maxAccelerationY", ThemeValueType::Float,
        "Tangential acceleration.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::InitializerItem, "minAlpha", ThemeValueType::Float,
        "Start opacity range; also the alpha later colour items use.").in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "maxAlpha", ThemeValueType::Float, "Start opacity range.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "value1", ThemeValueType::Text, "Read, not used.").unused(),
    themeschema::a(ThemeElement::InitializerItem, "value2", ThemeValueType::Text, "Read, not used.").unused(),
    themeschema::a(ThemeElement::InitializerItem, "minRed", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "minGreen", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "minBlue", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "maxRed", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "maxGreen", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "maxBlue", ThemeValueType::Float, "Start colour range.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::InitializerItem, "minRotation", ThemeValueType::Float, "Start spin range.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::InitializerItem, "maxRotation", ThemeValueType::Float, "Start spin range.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::InitializerItem, "minScale", ThemeValueType::Float,
        "Start size range, multiples of the particle width.").in(ThemeUnit::ParticleWidths).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::InitializerItem, "maxScale", ThemeValueType::Float, "Start size range.")
        .in(ThemeUnit::ParticleWidths).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::InitializerItem, "minVelocityX", ThemeValueType::Float,
        "Velocity range; direction and speed come from its four corners (whole degrees and points per second).")
        .in(ThemeUnit::PointsPerSecond),
    themeschema::a(ThemeElement::InitializerItem, "maxVelocityX", ThemeValueType::Float, "Velocity range.")
        .in(ThemeUnit::PointsPerSecond),
    themeschema::a(ThemeElement::InitializerItem, "minVelocityY", ThemeValueType::Float,
        "Velocity range; y counts downwards (negative rises).").in(ThemeUnit::PointsPerSecond),
    themeschema::a(ThemeElement::InitializerItem, "maxVelocityY", ThemeValueType::Float, "Velocity range.")
        .in(ThemeUnit::PointsPerSecond),

    themeschema::a(ThemeElement::ParticleModifierItem, "type", ThemeValueType::Enum,
        "The particle modifier kind.").oneOf(kThemeParticleModifierTypeEnum),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromAlpha", ThemeValueType::Float,
        "Start opacity (the start colour becomes white with it); remembered for later colour modifiers.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "toAlpha", ThemeValueType::Float, "End opacity.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromRed", ThemeValueType::Float, "Start colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromGreen", ThemeValueType::Float, "Start colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromBlue", ThemeValueType::Float, "Start colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "toRed", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "toGreen", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "toBlue", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromRotation", ThemeValueType::Float, "Start spin.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleModifierItem, "toRotation", ThemeValueType::Float, "End spin.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleModifierItem, "fromScale", ThemeValueType::Float,
        "Start size, multiples of the particle width.").in(ThemeUnit::ParticleWidths).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ParticleModifierItem, "toScale", ThemeValueType::Float, "End size.")
        .in(ThemeUnit::ParticleWidths).range(0, kThemeNoLimit),

    // --- modifier files ---
    themeschema::a(ThemeElement::Modify, "type", ThemeValueType::Enum,
        "The modifier kind, in any letter case. Not read on the root.").oneOf(kThemeModifierTypeEnum),
    themeschema::a(ThemeElement::Modify, "pDuration", ThemeValueType::Float,
        "How long the action takes (Pathmodify: the whole path).").in(ThemeUnit::Seconds).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::Modify, "pFromRotation", ThemeValueType::Float,
        "Start angle; the sprite turns by pToRotation - pFromRotation (a full turn of 360 turns 720).")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::Modify, "pToRotation", ThemeValueType::Float, "End angle.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::Modify, "pRotationCenterX", ThemeValueType::Float,
        "Rotation centre from the picture's top-left corner; the anchor moves there before the first turn.")
        .in(ThemeUnit::PicturePixels),
    themeschema::a(ThemeElement::Modify, "pRotationCenterY", ThemeValueType::Float, "Rotation centre.")
        .in(ThemeUnit::PicturePixels),
    themeschema::a(ThemeElement::Modify, "pFromScaleX", ThemeValueType::Float,
        "Not read: a scale starts from the sprite's current scale.").unused(),
    themeschema::a(ThemeElement::Modify, "pFromScaleY", ThemeValueType::Float, "Not read.").unused(),
    themeschema::a(ThemeElement::Modify, "pToScaleX", ThemeValueType::Float,
        "End scale in x, multiplied by the theme's perfect-fit scale; negative mirrors."),
    themeschema::a(ThemeElement::Modify, "pToScaleY", ThemeValueType::Float, "End scale in y."),
    themeschema::a(ThemeElement::Modify, "pScaleCenterX", ThemeValueType::Float,
        "Scale centre from the picture's top-left corner.").in(ThemeUnit::PicturePixels),
    themeschema::a(ThemeElement::Modify, "pScaleCenterY", ThemeValueType::Float, "Scale centre.")
        .in(ThemeUnit::PicturePixels),
    themeschema::a(ThemeElement::Modify, "pReverse", ThemeValueType::Flag,
        "true: the reverse of the action plays instead of the action (not after it)."),
    themeschema::a(ThemeElement::Modify, "pFromX", ThemeValueType::Float, "Movemodify: the start point.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pFromY", ThemeValueType::Float, "Movemodify: the start point.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pToX", ThemeValueType::Float, "Movemodify: the end point.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pToY", ThemeValueType::Float, "Movemodify: the end point.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pFromAlpha", ThemeValueType::Float,
        "Alphamodify: compared with pToAlpha only; falling fades out to clear, rising fades in to opaque.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::Modify, "pToAlpha", ThemeValueType::Float, "Alphamodify: see pFromAlpha.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::Modify, "pFromColor", ThemeValueType::Colors,
        "Not read: Colormodify makes no action.").unused(),
    themeschema::a(ThemeElement::Modify, "pToColor", ThemeValueType::Colors, "Not read.").unused(),
    themeschema::a(ThemeElement::Modify, "pX", ThemeValueType::Float,
        "The point of a to kind or Place; the offset of a by kind, converted like a point: a pY of 1 is no "
        "vertical move, 0 a whole screen height up.").in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pY", ThemeValueType::Float, "See pX.").in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pTimes", ThemeValueType::Integer, "Blinks or hops.")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::Modify, "p3Points", ThemeValueType::PointList,
        "Bezier: control point 1; control point 2; end, each \"x,y\" as screen fractions.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::Modify, "pSkewX", ThemeValueType::Float, "Skew angle in x.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::Modify, "pSkewY", ThemeValueType::Float, "Skew angle in y.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::Modify, "pHeight", ThemeValueType::Float, "Height of a hop.")
        .in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::Modify, "pSize", ThemeValueType::GridSize,
        "Tile and 3D effects: \"columns,rows\" of the grid (whole numbers from 1; at most 256 a side)."),
    themeschema::a(ThemeElement::Modify, "pSeed", ThemeValueType::Integer, "TurnOffTiles: the order's seed."),
    themeschema::a(ThemeElement::Modify, "pLine", ThemeValueType::Integer, "SplitRows, SplitCols: rows or columns.")
        .refused(1, kThemeNoLimit),
    themeschema::a(ThemeElement::Modify, "pWaves", ThemeValueType::Integer, "Waves3D: waves over the duration.")
        .range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::Modify, "pAmplitude", ThemeValueType::Float, "Waves3D: wave height.")
        .in(ThemeUnit::ScreenPoints),

    themeschema::a(ThemeElement::ModifyPoint, "x", ThemeValueType::Float, "A point of the path.")
        .in(ThemeUnit::ScreenFraction),
    themeschema::a(ThemeElement::ModifyPoint, "y", ThemeValueType::Float, "A point of the path.")
        .in(ThemeUnit::ScreenFraction),

    // --- text description files ---
    themeschema::a(ThemeElement::TextRoot, "flag", ThemeValueType::UnsignedInteger,
        "Must be non-zero for the file to count.").refused(1, kThemeNoLimit),
    themeschema::a(ThemeElement::TextRoot, "maxDuration", ThemeValueType::Float,
        "The longest any action may take; absent reads 0, which refuses every timed action but the colour flow.")
        .in(ThemeUnit::Seconds).range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ColorAction, "duration", ThemeValueType::Float,
        "At most maxDuration. Absent on a present element: 0.").in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::ColorAction, "num", ThemeValueType::Integer, "Number of colours.")
        .byDefault("0 (3 without the element)"),
    themeschema::a(ThemeElement::ColorAction, "color", ThemeValueType::Colors, "The colours, stored as written."),
    themeschema::a(ThemeElement::PositionAction, "duration", ThemeValueType::Float,
        "Twice it at most maxDuration.").in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::PositionAction, "moveByX", ThemeValueType::Integer, "Offset in x.")
        .in(ThemeUnit::ScreenPoints).byDefault("0 (80 without the element)"),
    themeschema::a(ThemeElement::PositionAction, "moveByY", ThemeValueType::Integer, "Offset in y.")
        .in(ThemeUnit::ScreenPoints).byDefault("0 (80 without the element)"),
    themeschema::a(ThemeElement::ScaleAction, "duration", ThemeValueType::Float,
        "Four times it at most maxDuration.").in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::ScaleAction, "scaleTo", ThemeValueType::Float, "Scale reached.")
        .byDefault("0 (1.6 without the element)"),
    themeschema::a(ThemeElement::RotationAction, "duration", ThemeValueType::Float,
        "Four times it at most maxDuration.").in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::RotationAction, "rotateBy", ThemeValueType::Integer, "Angle turned.")
        .in(ThemeUnit::Degrees).byDefault("0 (60 without the element)"),
    themeschema::a(ThemeElement::FadeAction, "duration", ThemeValueType::Float, "At most maxDuration.")
        .in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::WaveAction, "duration", ThemeValueType::Float, "At most maxDuration.")
        .in(ThemeUnit::Seconds).byDefault("0 (0.8 without the element)"),
    themeschema::a(ThemeElement::WaveAction, "num", ThemeValueType::Integer, "Number of waves.")
        .byDefault("0 (1 without the element)"),
    themeschema::a(ThemeElement::WaveAction, "amplitude", ThemeValueType::Float, "Wave height.")
        .in(ThemeUnit::ScreenPoints).byDefault("0 (8 without the element)"),
    themeschema::a(ThemeElement::ColorFlowAction, "duration", ThemeValueType::Float, "At least 0.001.")
        .in(ThemeUnit::Seconds).refused(0.001, kThemeNoLimit).byDefault("0 (0.2 without the element)"),
    themeschema::a(ThemeElement::ColorFlowAction, "num", ThemeValueType::Integer, "Number of colours.")
        .byDefault("0 (3 without the element)"),
    themeschema::a(ThemeElement::ColorFlowAction, "color", ThemeValueType::Colors, "The colours, stored as written."),
    themeschema::a(ThemeElement::ColorFlowAction, "flag", ThemeValueType::Integer, "Flow mode.")
        .byDefault("0 (2 without the element)"),
    themeschema::a(ThemeElement::ColorFlowAction, "flowWidth", ThemeValueType::Integer, "Width of the flow.")
        .in(ThemeUnit::ScreenPoints).byDefault("0 (30 without the element)"),

    // --- .plist particle definitions ---
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "maxParticles", ThemeValueType::Float,
        "Capacity; required, at least 1; more than 16384 is capped.").refused(1, kThemeNoLimit),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "duration", ThemeValueType::Float,
        "Emission time; negative means for ever.").in(ThemeUnit::Seconds).byDefault("for ever"),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "emitterType", ThemeValueType::Integer,
        "0 gravity mode, 1 radius mode.").range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "emissionRate", ThemeValueType::Float,
        "Particles a second; absent keeps the system full (capacity / life).").range(0, kThemeNoLimit),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "particleLifespan", ThemeValueType::Float, "Life.")
        .in(ThemeUnit::Seconds),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "particleLifespanVariance", ThemeValueType::Float,
        "Life spread.").in(ThemeUnit::Seconds),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "angle", ThemeValueType::Float, "Direction.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "angleVariance", ThemeValueType::Float,
        "Direction spread.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "speed", ThemeValueType::Float, "Gravity mode: speed.")
        .in(ThemeUnit::PointsPerSecond),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "speedVariance", ThemeValueType::Float, "Speed spread.")
        .in(ThemeUnit::PointsPerSecond),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "gravityx", ThemeValueType::Float, "Gravity mode: gravity.")
        .in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "gravityy", ThemeValueType::Float, "Gravity.")
        .in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "radialAcceleration", ThemeValueType::Float,
        "Gravity mode.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "radialAccelVariance", ThemeValueType::Float,
        "Also spelt radialAccelerationVariance.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "radialAccelerationVariance", ThemeValueType::Float,
        "See radialAccelVariance.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "tangentialAcceleration", ThemeValueType::Float,
        "Gravity mode.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "tangentialAccelVariance", ThemeValueType::Float,
        "Also spelt tangentialAccelerationVariance.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "tangentialAccelerationVariance", ThemeValueType::Float,
        "See tangentialAccelVariance.").in(ThemeUnit::PointsPerSecondSquared),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotationIsDir", ThemeValueType::Integer,
        "Gravity mode: non-zero turns particles along their direction."),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "maxRadius", ThemeValueType::Float,
        "Radius mode: where particles start.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "maxRadiusVariance", ThemeValueType::Float,
        "Radius mode.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "minRadius", ThemeValueType::Float,
        "Radius mode: where they end.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "minRadiusVariance", ThemeValueType::Float,
        "Radius mode.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotatePerSecond", ThemeValueType::Float,
        "Radius mode.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotatePerSecondVariance", ThemeValueType::Float,
        "Radius mode.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startParticleSize", ThemeValueType::Float, "Start size.")
        .in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startParticleSizeVariance", ThemeValueType::Float,
        "Start size spread.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishParticleSize", ThemeValueType::Float, "End size.")
        .in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishParticleSizeVariance", ThemeValueType::Float,
        "End size spread.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotationStart", ThemeValueType::Float, "Start spin.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotationStartVariance", ThemeValueType::Float,
        "Start spin spread.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotationEnd", ThemeValueType::Float, "End spin.")
        .in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "rotationEndVariance", ThemeValueType::Float,
        "End spin spread.").in(ThemeUnit::Degrees),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "sourcePositionx", ThemeValueType::Float,
        "Emitter position within the node.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "sourcePositiony", ThemeValueType::Float,
        "Emitter position.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "sourcePositionVariancex", ThemeValueType::Float,
        "Position spread.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "sourcePositionVariancey", ThemeValueType::Float,
        "Position spread.").in(ThemeUnit::ScreenPoints),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorRed", ThemeValueType::Float,
        "Start colour; likewise startColorGreen, Blue, Alpha.").in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorGreen", ThemeValueType::Float, "Start colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorBlue", ThemeValueType::Float, "Start colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorAlpha", ThemeValueType::Float, "Start opacity.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorVarianceRed", ThemeValueType::Float,
        "Start colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorVarianceGreen", ThemeValueType::Float,
        "Start colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorVarianceBlue", ThemeValueType::Float,
        "Start colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "startColorVarianceAlpha", ThemeValueType::Float,
        "Start opacity spread.").in(ThemeUnit::Opacity),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorRed", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorGreen", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorBlue", ThemeValueType::Float, "End colour.")
        .in(ThemeUnit::ColorComponent).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorAlpha", ThemeValueType::Float, "End opacity.")
        .in(ThemeUnit::Opacity).range(0, 1),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorVarianceRed", ThemeValueType::Float,
        "End colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorVarianceGreen", ThemeValueType::Float,
        "End colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorVarianceBlue", ThemeValueType::Float,
        "End colour spread.").in(ThemeUnit::ColorComponent),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "finishColorVarianceAlpha", ThemeValueType::Float,
        "End opacity spread.").in(ThemeUnit::Opacity),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "blendFuncSource", ThemeValueType::Integer,
        "GL blend factor of the source.").byDefault("1"),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "blendFuncDestination", ThemeValueType::Integer,
        "GL blend factor of the destination.").byDefault("771"),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "yCoordFlipped", ThemeValueType::Integer,
        "Negative flips the embedded picture.").byDefault("1"),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "positionType", ThemeValueType::Integer,
        "0 free, 1 relative, 2 grouped; an item's positionType overrides it.").range(0, 2),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "textureFileName", ThemeValueType::Picture,
        "The particle picture beside the file, when none is embedded."),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "textureImageData", ThemeValueType::Text,
        "An embedded picture: base64 of a gzip'd (or plain) PNG or TIFF."),
    themeschema::a(ThemeElement::ParticleDefinitionKeys, "configName", ThemeValueType::Text,
        "Written by editors; not read.").unused(),
    // clang-format on
};

// Tells which attributes count once a type is chosen. The blocks stand in the order Modify,
// InitializerItem, ParticleModifierItem, EffectRoot, ClickItem, ResourceItem, which is not that of
// ThemeElement, so a lookup has to search for its block. An attribute can be read, ignored or in
// neither list: for Colormodify, "type" is read, "pToColor" is ignored, and "pSize" is in neither,
// so it is not read. Elements without rows here, such as Background, have a type but no record of
// what depends on it.
inline constexpr ThemeVariantSpec kThemeVariants[] = {
    // clang-format off
    {ThemeElement::Modify, "ParallelEntitymodify", "type", "", "Its child modifiers, all at once."},
    {ThemeElement::Modify, "SequenceEntitymodify", "type", "", "Its child modifiers, one after the other."},
    {ThemeElement::Modify, "LoopEntitymodify", "type", "", "Its first child that makes an action, for ever."},
    {ThemeElement::Modify, "Pathmodify", "type pDuration", "",
     "Jumps to the first point child, then moves through the others, pDuration / points each."},
    {ThemeElement::Modify, "Rotationmodify", "type pDuration pFromRotation pToRotation pRotationCenterX pRotationCenterY",
     "", "Turns by pToRotation - pFromRotation about the centre."},
    {ThemeElement::Modify, "Scalemodify", "type pDuration pToScaleX pToScaleY pScaleCenterX pScaleCenterY pReverse",
     "pFromScaleX pFromScaleY",
     "Scales to pToScaleX, pToScaleY about the centre, from the current scale; reversed, only the anchor moves."},
    {ThemeElement::Modify, "Movemodify", "type pDuration pFromX pFromY pToX pToY", "",
     "Jumps to the from point, then moves to the to point."},
    {ThemeElement::Modify, "Alphamodify", "type pDuration pFromAlpha pToAlpha", "",
     "Falling alpha fades out to clear, rising fades in to opaque; equal fades out (in when both are 0) over "
     "pDuration when it is 1 to 10 s, else holds."},
    {ThemeElement::Modify, "Delaymodify", "type pDuration", "", "Waits."},
    {ThemeElement::Modify, "Colormodify", "type", "pDuration pFromColor pToColor", "Makes no action."},
    {ThemeElement::Modify, "MoveBymodify", "type pDuration pX pY pReverse", "",
     "Moves by (pX, pY) converted like a point: pY 1 is no vertical move."},
    {ThemeElement::Modify, "MoveTomodify", "type pDuration pX pY pReverse", "",
     "Moves to (pX, pY); reversed it stays put for its duration."},
    {ThemeElement::Modify, "Show", "type", "", "Shows the sprite at once."},
    {ThemeElement::Modify, "Hide", "type", "", "Hides the sprite at once."},
    {ThemeElement::Modify, "Blink", "type pDuration pTimes", "", "Blinks pTimes times."},
    {ThemeElement::Modify, "FadeIn", "type pDuration pReverse", "", "Fades in; reversed, fades out."},
    {ThemeElement::Modify, "FadeOut", "type pDuration pReverse", "", "Fades out; reversed, fades in."},
    {ThemeElement::Modify, "Place", "type pX pY", "", "Jumps to (pX, pY) at once."},
    {ThemeElement::Modify, "BezierTo", "type pDuration p3Points pReverse", "",
     "Follows a cubic curve to the end point; reversed it stays put."},
    {ThemeElement::Modify, "BezierBy", "type pDuration p3Points pReverse", "",
     "The same relative to where the sprite is; reversed it runs backwards."},
    {ThemeElement::Modify, "SkewTo", "type pDuration pSkewX pSkewY pReverse", "",
     "Skews to the angles; reversed it makes no action."},
    {ThemeElement::Modify, "SkewBy", "type pDuration pSkewX pSkewY pReverse", "", "Skews by the angles."},
    {ThemeElement::Modify, "JumpTo", "type pDuration pX pY pHeight pTimes pReverse", "",
     "Hops to (pX, pY); reversed it hops by the negated target."},
    {ThemeElement::Modify, "JumpBy", "type pDuration pX pY pHeight pTimes pReverse", "", "Hops by an offset."},
    {ThemeElement::Modify, "FadeOutTRTiles", "type pDuration pSize pReverse", "", "Tiles fade out towards the top right."},
    {ThemeElement::Modify, "FadeOutBLTiles", "type pDuration pSize pReverse", "", "Tiles fade out towards the bottom left."},
    {ThemeElement::Modify, "FadeOutUpTiles", "type pDuration pSize pReverse", "", "Tiles fold away upwards."},
    {ThemeElement::Modify, "FadeOutDownTiles", "type pDuration pSize pReverse", "", "Tiles fold away downwards."},
    {ThemeElement::Modify, "TurnOffTiles", "type pDuration pSize pSeed pReverse", "",
     "Tiles switch off in an order seeded by pSeed."},
    {ThemeElement::Modify, "SplitRows", "type pDuration pLine pReverse", "", "Rows slide apart."},
    {ThemeElement::Modify, "SplitCols", "type pDuration pLine pReverse", "", "Columns slide apart."},
    {ThemeElement::Modify, "PageTurn3D", "type pDuration pSize pReverse", "", "The picture turns like a page."},
    {ThemeElement::Modify, "Waves3D", "type pDuration pSize pWaves pAmplitude pReverse", "", "The picture waves."},

    {ThemeElement::InitializerItem, "ExpireParticleInitializer", "type minTime maxTime", "",
     "Life: the mean of the pair, spread max - mean."},
    {ThemeElement::InitializerItem, "AccelerationParticleInitializer",
     "type minAccelerationX maxAccelerationX minAccelerationY maxAccelerationY", "",
     "Gravity mode; radial acceleration from X, tangential from -Y (means of the pairs)."},
    {ThemeElement::InitializerItem, "AlphaInitializer", "type minAlpha maxAlpha", "",
     "Start colour grey (0.5 +- 0.5) with this alpha, which later colour items use."},
    {ThemeElement::InitializerItem, "BlendFunctionParticleInitializer", "type value1 value2", "", "Changes nothing."},
    {ThemeElement::InitializerItem, "ColorParticleInitializer",
     "type minRed minGreen minBlue maxRed maxGreen maxBlue", "",
     "Start colour range, with the alpha of the last alpha initializer."},
    {ThemeElement::InitializerItem, "GravityParticleInitializer", "type", "",
     "Gravity mode with no gravity: particles fly straight down (angle -90) at the speed of the velocity item, "
     "without accelerating."},
    {ThemeElement::InitializerItem, "RotationParticleInitializer", "type minRotation maxRotation", "", "Start spin."},
    {ThemeElement::InitializerItem, "ScaleParticleInitializer", "type minScale maxScale", "",
     "Start size, in particle widths. Without it (or a scale modifier) particles have size 0 and never show."},
    {ThemeElement::InitializerItem, "VelocityParticleInitializer",
     "type minVelocityX maxVelocityX minVelocityY maxVelocityY", "",
     "Direction and speed from the corners of the range; the speed spread equals the speed."},

    {ThemeElement::ParticleModifierItem, "AlphaParticlemodify", "type fromAlpha toAlpha", "",
     "Start and end colour white with these alphas."},
    {ThemeElement::ParticleModifierItem, "ColorParticlemodify", "type fromRed fromGreen fromBlue toRed toGreen toBlue",
     "", "Start and end colour, with the alphas of the last alpha modifier."},
    {ThemeElement::ParticleModifierItem, "OffCameraExpireParticlemodify", "type", "", "Life 14 s."},
    {ThemeElement::ParticleModifierItem, "RotationParticlemodify", "type fromRotation toRotation", "",
     "Start and end spin."},
    {ThemeElement::ParticleModifierItem, "ScaleParticlemodify", "type fromScale toScale", "",
     "Start and end size, in particle widths."},

    {ThemeElement::EffectRoot, "PointParticleEmitter", "type pCenterX pCenterY maxRate maxCount minRate", "",
     "Emits from one point."},
    {ThemeElement::EffectRoot, "CircleOutlineParticleEmitter",
     "type pCenterX pCenterY pRadiusX maxRate maxCount minRate", "", "Emits within pRadiusX of the centre."},
    {ThemeElement::EffectRoot, "CircleParticleEmitter", "type pCenterX pCenterY pRadiusX maxRate maxCount minRate",
     "", "Emits within pRadiusX of the centre."},
    {ThemeElement::EffectRoot, "RectangleOutlineParticleEmitter",
     "type pCenterX pCenterY pWidth pHeight maxRate maxCount minRate", "", "Emits within pWidth x pHeight."},
    {ThemeElement::EffectRoot, "RectangleParticleEmitter",
     "type pCenterX pCenterY pWidth pHeight maxRate maxCount minRate", "", "Emits within pWidth x pHeight."},

    {ThemeElement::ClickItem, "modify", "type src link triggerModel stopmodify", "", "Runs the modifier file src."},
    {ThemeElement::ClickItem, "animation",
     "type firstIndex lastIndex eachDuration loopCount link triggerModel stopmodify", "",
     "Plays frames of the sprite's grid picture."},
    {ThemeElement::ClickItem, "both",
     "type src firstIndex lastIndex eachDuration loopCount link triggerModel stopmodify", "", "Both."},

    // Resource items by the sprite's type, and a composite's parts by "Senior" and their "as".
    {ThemeElement::ResourceItem, "Static", "src scale rotate width height", "", "The first item's picture."},
    {ThemeElement::ResourceItem, "Animated",
     "src col row firstIndex lastIndex eachDuration duration loop width height", "",
     "The first item's grid picture, cut row by row."},
    {ThemeElement::ResourceItem, "Senior", "as src x y scale zOrder rotate modify mission name visible", "",
     "A plain picture, placed by its top-left corner."},
    {ThemeElement::ResourceItem, "Senior Animated",
     "as src x y scale col row firstIndex lastIndex eachDuration duration loop stopFrames modify mission name visible",
     "", "A frame animation, placed by its top-left corner."},
    {ThemeElement::ResourceItem, "Senior HourHand", "as src x y scale pCenterX pCenterY", "",
     "The hour hand, turned about its pivot, which stands at (x, y)."},
    {ThemeElement::ResourceItem, "Senior MinuteHand", "as src x y scale pCenterX pCenterY", "", "The minute hand."},
    {ThemeElement::ResourceItem, "Senior SecondHand", "as src x y scale pCenterX pCenterY", "", "The second hand."},
    {ThemeElement::ResourceItem, "Senior ClockNumber", "as src x y scale width height modify", "",
     "HH:MM from the digit atlas, placed by its bottom-left corner."},
    {ThemeElement::ResourceItem, "Senior Battery", "as src x y scale width height col row duration modify", "",
     "The frame of the battery level, or all frames in a loop while charging."},
    // clang-format on
};

namespace themeschema {
// The tables' invariants, checked while compiling: elements in enumeration order, attributes
// grouped by element, and every name a variant lists present on its element.
consteval bool elementsInOrder() {
    // Tests that row i describes the element with value i, which is what makes direct indexing
    // correct. A swapped pair fails at the first of the two rows.
    for (std::size_t i = 0; i < std::size(kThemeElements); ++i)
        if (static_cast<std::size_t>(kThemeElements[i].element) != i) return false;
    // Catches what the loop cannot: with the last row missing, the remaining rows still match
    // their indexes, but there are 35 of them and not 36.
    return std::size(kThemeElements) == static_cast<std::size_t>(ThemeElement::Count);
}
consteval bool attributesGrouped() {
    // Compares neighbours, starting at 1 so that i - 1 exists. If no value is lower than the one
    // before it, equal elements cannot be separated by another, which gives one run for each
    // element.
    for (std::size_t i = 1; i < std::size(kThemeAttributes); ++i)
        if (kThemeAttributes[i].element < kThemeAttributes[i - 1].element) return false;
    // Looks for a name listed twice under one element; a lookup by name would return the first row
    // and hide the second. The same name under different elements passes.
    for (std::size_t i = 0; i < std::size(kThemeAttributes); ++i)
        for (std::size_t j = i + 1; j < std::size(kThemeAttributes); ++j)
            if (kThemeAttributes[i].element == kThemeAttributes[j].element &&
                kThemeAttributes[i].name == kThemeAttributes[j].name)
                return false;
    // Reached with no descent and no repeated name, the two properties that lookups by run and by
    // name need.
    return true;
}
consteval bool hasAttribute(ThemeElement element, std::string_view name) {
    // Searches the whole table and not one block, so the answer does not depend on the grouping
    // that another check is responsible for.
    for (const ThemeAttributeSpec& spec : kThemeAttributes)
        if (spec.element == element && spec.name == name) return true;
    return false;
}
consteval bool namesPresent(ThemeElement element, std::string_view names) {
    // Splits the list by hand as themeVariantNames does at run time, but checks each name at once
    // instead of collecting them.
    std::size_t start = 0;
    // For "type pTimes" the first blank is at 4, so "type" is checked and start becomes 5. No
    // further blank is found, end becomes the length 11, "pTimes" is checked, and start 12 ends
    // the loop.
    while (start < names.size()) {
        std::size_t end = names.find(' ', start);
        // The last name has no blank behind it, so the end of the text closes it; without this
        // line its length would be computed from npos.
        if (end == std::string_view::npos) end = names.size();
        // The test end > start passes over the gap between two blanks in a row, which would
        // otherwise count as an unknown name.
        if (end > start && !hasAttribute(element, names.substr(start, end - start))) return false;
        start = end + 1;
    }
    // A variant without ignored names gets here without entering the loop, so leaving that list
    // empty is correct.
    return true;
}
consteval bool variantsNamePresentAttributes() {
    // Checks both lists, because an ignored name also has to exist as an attribute: pFromScaleX on
    // Scalemodify needs its row although nothing reads it.
    for (const ThemeVariantSpec& variant : kThemeVariants)
        if (!namesPresent(variant.element, variant.reads) || !namesPresent(variant.element, variant.ignored))
            return false;
    // Covers the names in the two lists and not the selecting value, so a misspelt value in a
    // variant row is not noticed here.
    return true;
}
// themeElementSpec returns the row at the element's index without comparing it, so a wrong order
// would give another element's data; here it ends the build.
static_assert(elementsInOrder(), "kThemeElements must follow ThemeElement");
// Protects themeAttributes, which returns a single run and would cut off rows standing elsewhere
// in the table.
static_assert(attributesGrouped(), "kThemeAttributes must be grouped by element, each name once");
// Turns a renamed or removed attribute that is still mentioned in a variant into a compile error,
// with the message pointing to the variant table.
static_assert(variantsNamePresentAttributes(), "a variant names an attribute its element does not have");
}  // namespace themeschema
