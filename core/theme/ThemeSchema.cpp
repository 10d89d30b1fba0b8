/*
 * Answers run-time questions about the schema tables: it finds an element's rows, matches text
 * against an enumeration and turns schema values into words. Specs come back as references,
 * pointers or spans into constant tables, so callers own nothing. Variant lookups combine the
 * pieces: the "type" attribute supplies the match rule, the element's variants are searched with
 * it, and a variant's blank-separated lists are split to test a name. Element lookups by index and
 * attribute lookups by run depend on the order that ThemeSchemaTable.h asserts.
 */
#include "core/theme/ThemeSchema.h"

#include <array>
#include <vector>

namespace themeschema {
// Needs no body: it is called from a consteval function, where reaching a call to a function that
// is not constexpr is a compile error.
void attributeIsNotInTheSchema() {}
}  // namespace themeschema

namespace {

constexpr std::size_t kElementCount = static_cast<std::size_t>(ThemeElement::Count);

// Returns the first unbroken run of rows for the element; rows after a gap would be missed.
// LockerRoot's attributes are rows 0 and 1, so its span has size 2. An element without rows moves
// first to N and gives an empty span.
template <typename Spec, std::size_t N>
std::span<const Spec> rangeOf(const Spec (&table)[N], ThemeElement element) {
    std::size_t first = 0;
    while (first < N && table[first].element != element) ++first;
    std::size_t last = first;
    while (last < N && table[last].element == element) ++last;
    return {table + first, last - first};
}

bool containsWord(std::string_view words, std::string_view word) {
    // Whole words are compared, so "pToScale" is not found in a list that holds "pToScaleX".
    for (std::string_view name : themeVariantNames(words))
        if (name == word) return true;
    return false;
}

// The rule a variant's value is matched by: that of the attribute selecting it.
ThemeMatch variantMatch(ThemeElement element) {
    // ResourceItem has no "type" row, so its variants, such as "Senior Battery", fall through to
    // the exact rule.
    if (const ThemeAttributeSpec* type = findThemeAttribute(element, "type"); type && type->values)
        return type->values->match;
    return ThemeMatch::Exact;
}

}  // namespace

const ThemeElementSpec& themeElementSpec(ThemeElement element) {
    // The value is used as an index without a check, so Count must not be passed.
    return kThemeElements[static_cast<std::size_t>(element)];
}

const ThemeFileKindSpec& themeFileKindSpec(ThemeFileKind kind) {
    // Relies on the rows of kThemeFileKinds standing in ThemeFileKind order.
    return kThemeFileKinds[static_cast<std::size_t>(kind)];
}

std::span<const ThemeAttributeSpec> themeAttributes(ThemeElement element) {
    return rangeOf(kThemeAttributes, element);
}

const ThemeAttributeSpec* findThemeAttribute(ThemeElement element, std::string_view name) {
    for (const ThemeAttributeSpec& spec : themeAttributes(element))
        if (spec.name == name) return &spec;
    return nullptr;
}

std::span<const ThemeVariantSpec> themeVariants(ThemeElement element) {
    // Variants are grouped by element too, though not in element order.
    std::size_t first = 0;
    while (first < std::size(kThemeVariants) && kThemeVariants[first].element != element) ++first;
    std::size_t last = first;
    while (last < std::size(kThemeVariants) && kThemeVariants[last].element == element) ++last;
    return {kThemeVariants + first, last - first};
}

const ThemeVariantSpec* findThemeVariant(ThemeElement element, std::string_view value) {
    const bool ignoreCase = variantMatch(element) == ThemeMatch::IgnoreCase;
    for (const ThemeVariantSpec& variant : themeVariants(element)) {
        if (ignoreCase ? themeNameEquals(variant.value, value) : variant.value == value) return &variant;
    }
    return nullptr;
}

std::vector<std::string_view> themeVariantNames(std::string_view list) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(' ', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        // Steps over the blank. After the last name end equals the size, so start passes it and
        // the loop stops.
        start = end + 1;
    }
    return names;
}

bool themeVariantReads(const ThemeVariantSpec& variant, std::string_view attribute) {
    return containsWord(variant.reads, attribute);
}

bool themeVariantIgnores(const ThemeVariantSpec& variant, std::string_view attribute) {
    return containsWord(variant.ignored, attribute);
}

std::size_t themeEnumIndex(const ThemeEnumSpec& spec, std::string_view text) {
    for (std::size_t i = 0; i < spec.values.size(); ++i) {
        const std::string_view value = spec.values[i];
        switch (spec.match) {
            case ThemeMatch::Exact:
                if (text == value) return i;
                break;
            case ThemeMatch::IgnoreCase:
                if (themeNameEquals(text, value)) return i;
                break;
            case ThemeMatch::Substring:
                // Table order decides, not the position in the text: "FreeRelative" gives 1 for
                // Relative, because Relative is tried before Free.
                if (text.find(value) != std::string_view::npos) return i;
                break;
            case ThemeMatch::PrefixIgnoreCase:
                // Empty text is excluded because it is a prefix of the first value. The length
                // test keeps text longer than the value from matching on its beginning.
                if (!text.empty() && text.size() <= value.size() &&
                    themeNameEquals(text, value.substr(0, text.size())))
                    return i;
                break;
        }
    }
    // One past the last index means no match, so an unknown sprite type gives 3.
    return spec.values.size();
}

std::span<const ThemeElement> themeChildElements(ThemeElement parent) {
    // Built on the first call and kept for the life of the process, so the returned spans stay
    // valid. Modify is its own parent and therefore appears in its own list.
    static const std::array<std::vector<ThemeElement>, kElementCount> children = [] {
        std::array<std::vector<ThemeElement>, kElementCount> lists;
        for (const ThemeElementSpec& spec : kThemeElements)
            if (spec.parent != ThemeElement::Count)
                lists[static_cast<std::size_t>(spec.parent)].push_back(spec.element);
        return lists;
    }();
    // Count marks a root's missing parent and would index one past the array.
    if (parent == ThemeElement::Count) return {};
    return children[static_cast<std::size_t>(parent)];
}

std::string_view themeDefaultValue(const ThemeAttributeSpec& attribute) {
    // The table's text wins over the type's fallback, so "visible" gives "shown" and not "off".
    if (!attribute.defaultValue.empty()) return attribute.defaultValue;
    switch (attribute.type) {
        case ThemeValueType::Integer:
        case ThemeValueType::UnsignedInteger:
        case ThemeValueType::Float:
            return "0";
        case ThemeValueType::Flag:
            return "off";
        default:
            return "none";
    }
}

std::string_view themeValueTypeName(ThemeValueType type) {
    constexpr std::string_view kNames[] = {"integer",   "unsigned integer", "number",     "text",
                                           "flag",      "enumeration",      "picture",    "sprite directory",
                                           "effect",    "modifier file",    "video file", "frame times",
                                           "grid size", "point list",       "colours",    "missions",
                                           "font name", "text style",       "presence"};
    // Compares the number of names with the number of types but not their order; a new name has to
    // go at its type's position.
    static_assert(std::size(kNames) == static_cast<std::size_t>(ThemeValueType::Count));
    return kNames[static_cast<std::size_t>(type)];
}

std::string_view themeUnitName(ThemeUnit unit) {
    constexpr std::string_view kNames[] = {"",
                                           "fraction of the screen",
                                           "design units",
                                           "picture pixels",
                                           "fraction of the picture, y from the bottom",
                                           "points",
                                           "degrees",
                                           "seconds",
                                           "milliseconds",
                                           "opacity 0-1",
                                           "colour 0-1",
                                           "particle widths",
                                           "points per second",
                                           "points per second squared",
                                           "font size at 720 x 1280"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(ThemeUnit::Count));
    return kNames[static_cast<std::size_t>(unit)];
}

std::string_view themeMatchName(ThemeMatch match) {
    switch (match) {
        case ThemeMatch::Exact:
            return "exact";
        case ThemeMatch::IgnoreCase:
            return "any letter case";
        case ThemeMatch::Substring:
            return "contained in the value";
        case ThemeMatch::PrefixIgnoreCase:
            return "a name or its beginning, any letter case";
    }
    // Reached for a value outside the four rules, since the switch has no default case.
    return "";
}
