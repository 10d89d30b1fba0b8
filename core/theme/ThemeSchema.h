#pragma once
// The theme file formats, written once: every element of every file kind with where it may
// stand and which record it becomes, and every attribute with its type, unit, range, default,
// whether anything reads it, and what it means. It describes what the parsers and builders
// read and adds no rule of its own.
//
// Everything that knows a theme file's vocabulary works from this table: the builders read
// attributes through ThemeAttribute keys (a name missing from the element's table does not
// compile), the linter checks theme files against it, and the editor schemas (XSD, JSON) and
// the authoring reference are generated from it.
#include "core/theme/ThemeSchemaTable.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

// --- keys the builders read attributes with ---

struct ThemeAttribute {
    const ThemeAttributeSpec* spec;
    std::string_view name() const { return spec->name; }
};

namespace themeschema {
// Not constexpr: a key whose name is not in its element's table stops the compilation here.
void attributeIsNotInTheSchema();

consteval const ThemeAttributeSpec* findAttribute(ThemeElement element, std::string_view name) {
    for (const ThemeAttributeSpec& spec : kThemeAttributes)
        if (spec.element == element && spec.name == name) return &spec;
    attributeIsNotInTheSchema();
    return nullptr;
}
}  // namespace themeschema

// attr::Modify("pDuration") is the key of "pDuration" on a modifier; attr::Modify("pDuraton")
// does not compile.
template <ThemeElement E>
struct ThemeAttributeKey {
    consteval ThemeAttributeKey(const char* name) : spec(themeschema::findAttribute(E, name)) {}
    operator ThemeAttribute() const { return {spec}; }
    std::string_view name() const { return spec->name; }
    const ThemeAttributeSpec* spec;
};

namespace attr {
using Locker = ThemeAttributeKey<ThemeElement::LockerRoot>;
using Background = ThemeAttributeKey<ThemeElement::Background>;
using BackgroundImage = ThemeAttributeKey<ThemeElement::BackgroundImage>;
using BackgroundSprite = ThemeAttributeKey<ThemeElement::BackgroundSprite>;
using BackgroundVideo = ThemeAttributeKey<ThemeElement::BackgroundVideo>;
using EffectItem = ThemeAttributeKey<ThemeElement::EffectItem>;
using DecorationSprite = ThemeAttributeKey<ThemeElement::DecorationSprite>;
using DecorationEffect = ThemeAttributeKey<ThemeElement::DecorationEffect>;
using DecorationText = ThemeAttributeKey<ThemeElement::DecorationText>;
using Sprite = ThemeAttributeKey<ThemeElement::SpriteRoot>;
using Resource = ThemeAttributeKey<ThemeElement::ResourceItem>;
using ClickItem = ThemeAttributeKey<ThemeElement::ClickItem>;
using Effect = ThemeAttributeKey<ThemeElement::EffectRoot>;
using Particle = ThemeAttributeKey<ThemeElement::Particle>;
using Initializer = ThemeAttributeKey<ThemeElement::InitializerItem>;
using ParticleModifier = ThemeAttributeKey<ThemeElement::ParticleModifierItem>;
using Modify = ThemeAttributeKey<ThemeElement::Modify>;
using Point = ThemeAttributeKey<ThemeElement::ModifyPoint>;
using Text = ThemeAttributeKey<ThemeElement::TextRoot>;
using ColorAction = ThemeAttributeKey<ThemeElement::ColorAction>;
using PositionAction = ThemeAttributeKey<ThemeElement::PositionAction>;
using ScaleAction = ThemeAttributeKey<ThemeElement::ScaleAction>;
using RotationAction = ThemeAttributeKey<ThemeElement::RotationAction>;
using FadeAction = ThemeAttributeKey<ThemeElement::FadeAction>;
using WaveAction = ThemeAttributeKey<ThemeElement::WaveAction>;
using ColorFlowAction = ThemeAttributeKey<ThemeElement::ColorFlowAction>;
}  // namespace attr

// --- lookups at run time ---

const ThemeElementSpec& themeElementSpec(ThemeElement element);
const ThemeFileKindSpec& themeFileKindSpec(ThemeFileKind kind);
// The element's attributes in table order.
std::span<const ThemeAttributeSpec> themeAttributes(ThemeElement element);
// Exact name (attribute names are case-sensitive); nullptr when the element has none such.
const ThemeAttributeSpec* findThemeAttribute(ThemeElement element, std::string_view name);
// The element's variants in table order, and the one a selecting value picks (by the
// selecting attribute's match rule); nullptr when none.
std::span<const ThemeVariantSpec> themeVariants(ThemeElement element);
const ThemeVariantSpec* findThemeVariant(ThemeElement element, std::string_view value);
// The names of a variant's list, in order.
std::vector<std::string_view> themeVariantNames(std::string_view list);
// Whether a variant reads the attribute, or lists it as ignored.
bool themeVariantReads(const ThemeVariantSpec& variant, std::string_view attribute);
bool themeVariantIgnores(const ThemeVariantSpec& variant, std::string_view attribute);
// Index of the value text matches under the enumeration's rule, or values.size().
std::size_t themeEnumIndex(const ThemeEnumSpec& spec, std::string_view text);
// Children that may stand inside parent, in table order.
std::span<const ThemeElement> themeChildElements(ThemeElement parent);

// What an absent attribute reads as: the table's default, else 0 for a number, off for a flag
// and nothing for text.
std::string_view themeDefaultValue(const ThemeAttributeSpec& attribute);

std::string_view themeValueTypeName(ThemeValueType type);
std::string_view themeUnitName(ThemeUnit unit);
std::string_view themeMatchName(ThemeMatch match);
