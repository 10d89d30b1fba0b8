/*
 * Checks one parsed theme file against the schema table of its file kind and reports what it finds
 * through a callback. A single pass in document order decides for each element whether the parser
 * reads it, skips what lies inside an unread one, and then looks at the attributes. Those go
 * through the element's variant, which says which of them count, and on to a check chosen by the
 * value's type. The variant lookup and the strict number reader are also open to other callers.
 * Nothing is changed or stored beyond the pass.
 */
#include "tools/themecore/LintSchemaCheck.h"

#include "core/theme/CModifierXml.h"
#include "core/theme/CXmlData.h"
#include "tools/themecore/NameSuggestion.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace themecore {

namespace {

// Positions are fractions of the screen; far beyond it, a number is pixels written by mistake.
constexpr double kMaxPlausibleFraction = 1.5;
// The grid effects' limit a side (the engine clamps beyond it).
constexpr double kMaxGridSide = 256;
constexpr int kMaxColorComponent = 255;
// A Bezier needs two control points and an end.
constexpr std::size_t kBezierPoints = 3;

// The blanks are spelled out, so the result does not depend on the locale and a char with a
// negative value is harmless here.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits (or a point and digits) after optional blanks and a sign.
bool startsWithNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && isDigit(text[i]);
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// %g keeps six significant digits and drops trailing zeros, so 256 prints as 256 and 0.5 as 0.5,
// but 1000000 prints as 1e+06.
std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An infinite bound means no limit on that side. checkNumber calls this only for a number outside
// the range, so when the minimum is infinite the maximum is the bound that was passed.
std::string describeRange(double minimum, double maximum) {
    if (std::isfinite(minimum) && std::isfinite(maximum))
        return "from " + formatNumber(minimum) + " to " + formatNumber(maximum);
    if (std::isfinite(minimum)) return "at least " + formatNumber(minimum);
    return "at most " + formatNumber(maximum);
}

// A section is a named element with a record that sits directly under the root of its file kind;
// modifier files have none. run() holds sections to the exact spelling and warns when one repeats.
bool isSection(const ThemeElementSpec& spec) {
    // Sections are stored under their name as written and looked up in the table's spelling.
    if (spec.anyName || spec.record.empty() || spec.parent == ThemeElement::Count) return false;
    return themeFileKindSpec(spec.file).root == spec.parent && spec.file != ThemeFileKind::Modifier;
}

std::string variantLabel(ThemeElement kind, const ThemeVariantSpec& variant) {
    if (kind == ThemeElement::ClickItem) return "a '" + std::string(variant.value) + "' click item";
    if (kind != ThemeElement::ResourceItem) return std::string(variant.value);
    if (variant.value == "Static") return "a Static sprite";
    if (variant.value == "Animated") return "an Animated sprite";
    if (variant.value == "Senior") return "a plain picture part";
    // What follows the blank in the key is the item's 'as': 'Senior Animated' becomes 'an Animated
    // part'. lintVariantOf builds keys of this form, so the two must change together.
    const std::string_view as = variant.value.substr(variant.value.find(' ') + 1);
    return (as == "Animated" ? "an " : "a ") + std::string(as) + " part";
}

class SchemaCheck {
  public:
    // The document and the callback are held by reference and must outlive the check;
    // checkAgainstSchema builds the object and runs it in one expression.
    SchemaCheck(ThemeFileKind kind, const LintDocument& document, const LintReport& report)
        : kind_(kind), document_(document), report_(report) {}

    void run() {
        const auto& elements = document_.elements();
        const ThemeElementSpec& root = themeElementSpec(themeFileKindSpec(kind_).root);
        // Marks elements that are not read. Parents come before their children in the list, so a
        // parent's mark is final by the time a child looks at it, and one pass is enough.
        std::vector<bool> lost(elements.size(), false);
        // The sections met so far, kept under the index of their parent.
        std::vector<std::vector<ThemeElement>> sectionsSeen(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const LintElement& e = elements[i];
            const bool parentLost = e.parent != LintElement::kNone && lost[e.parent];
            if (parentLost) {
                // The mark is passed down without a report: the finding on the outermost unread
                // element already speaks for everything in it.
                lost[i] = true;
                continue;
            }
            if (i == 0) {
                if (!themeNameEquals(e.name, root.name)) {
                    report_(e.line, true,
                            "the root element is " + inQuotes(e.name) + ", not " + inQuotes(root.name) +
                                ": its attributes are not read");
                    // The root is not marked lost, so its children are still checked; only its own
                    // attributes are skipped.
                    continue;
                }
            } else if (e.kind == ThemeElement::Count) {
                lost[i] = true;
                reportIgnored(i, parentKind(i));
                continue;
            }
            // Only the root can get here without a kind, since other such elements were reported
            // above. With no kind there is no attribute table to check against.
            if (e.kind == ThemeElement::Count) continue;
            const ThemeElementSpec& spec = themeElementSpec(e.kind);
            if (isSection(spec)) {
                if (e.name != spec.name) {
                    // Marked lost before the report, so the contents of a misspelt section bring
                    // no findings of their own. It also never enters the list of sections seen,
                    // and a correct one after it is not called a second.
                    lost[i] = true;
                    report_(e.line, true,
                            "element " + inQuotes(e.name) + " must be written " + inQuotes(spec.name) +
                                ": in another letter case it and everything in it are not read");
                    continue;
                }
                auto& seen = sectionsSeen[e.parent];
                for (ThemeElement earlier : seen) {
                    if (earlier == e.kind) {
                        report_(e.line, false,
                                "a second " + inQuotes(spec.name) + " replaces the first and what it held");
                        // Every occurrence is added to the list, so a third one would match twice;
                        // stopping at the first match keeps it to one warning per repeat.
                        break;
                    }
                }
                seen.push_back(e.kind);
            }
            checkAttributes(i, e, spec);
        }
    }

  private:
    // The kind whose children would have been allowed at this place, used to choose the names to
    // suggest. Count comes back when there is no enclosing element, or when a parent other than
    // the root has no kind.
    ThemeElement parentKind(std::size_t index) const {
        const std::size_t parent = document_.elements()[index].parent;
        if (parent == LintElement::kNone) return ThemeElement::Count;
        const ThemeElement kind = document_.elements()[parent].kind;
        // Below a root of the wrong name the parser still reads the sections.
        return kind == ThemeElement::Count && parent == 0 ? themeFileKindSpec(kind_).root : kind;
    }

    // Tells a known name in the wrong place from an unknown one. The first is always an error and
    // lists the right parents; the second gets a suggestion drawn from the children allowed here.
    void reportIgnored(std::size_t index, ThemeElement parent) {
        const LintElement& e = document_.elements()[index];
        // A name of this file kind in the wrong place.
        std::vector<std::string_view> places;
        // The table can hold the same name under several parents, and each adds a place. Three
        // places read as 'a', 'b' or 'c'. Entries without a parent are roots and cannot be offered
        // as a place.
        for (const ThemeElementSpec& spec : kThemeElements) {
            if (spec.file == kind_ && themeNameEquals(spec.name, e.name) &&
                spec.parent != ThemeElement::Count)
                places.push_back(themeElementSpec(spec.parent).name);
        }
        if (!places.empty()) {
            std::string where;
            for (std::size_t p = 0; p < places.size(); ++p)
                where += (p == 0 ? "" : p + 1 == places.size() ? " or " : ", ") + inQuotes(places[p]);
            report_(e.line, true,
                    "element " + inQuotes(e.name) + " is not read here: it belongs in " + where);
            return;
        }
        std::vector<std::string_view> candidates;
        for (ThemeElement child : themeChildElements(parent))
            candidates.push_back(themeElementSpec(child).name);
        const std::string_view near = nearestName(e.name, candidates);
        const bool holdsSomething = !e.attributes.empty() || !e.text.empty() || document_.hasChildren(index);
        std::string message = "unknown element " + inQuotes(e.name);
        if (!near.empty()) message += " (did you mean " + inQuotes(near) + "?)";
        message += holdsSomething ? ": it and everything in it are not read" : " is not read";
        // An error when something is likely to be lost: the name is close to a real one, or the
        // element has attributes, text or children. An empty element with an unfamiliar name is
        // only a warning.
        report_(e.line, !near.empty() || holdsSomething, message);
    }

    // Each attribute gets at most one kind of finding, in this order: unknown, overwritten by the
    // root, not read by this variant. Only one that passes all three has its value checked.
    void checkAttributes(std::size_t index, const LintElement& e, const ThemeElementSpec& spec) {
        if (e.attributes.empty()) return;
        const auto attributes = themeAttributes(e.kind);
        // The root of a modifier file and attribute-less elements are read by nothing.
        const bool modifierRoot = e.kind == ThemeElement::Modify && index == 0;
        if (attributes.empty()) {
            report_(e.line, false,
                    e.kind == ThemeElement::TouchEffect
                        ? "the attributes of 'toucheff' are read by nothing: a touch effect is a decoration "
                          "sprite "
                          "with globalEffect=\"Ripple\" or a .plist effect with globalEffect=\"Particle\""
                        : "the attributes of " + inQuotes(spec.name) + " are read by nothing");
            return;
        }
        if (modifierRoot) return;  // the walker says so once
        const ThemeVariantSpec* variant = lintVariantOf(document_, index);
        // Names the variant does not read are left out, so a suggestion never points to an
        // attribute that would be ignored in turn. Without a variant every attribute of the
        // element is a candidate.
        std::vector<std::string_view> candidates;
        for (const ThemeAttributeSpec& attribute : attributes)
            if (!variant || themeVariantReads(*variant, attribute.name)) candidates.push_back(attribute.name);
        for (const auto& [name, value] : e.attributes) {
            const ThemeAttributeSpec* attribute = findThemeAttribute(e.kind, name);
            if (!attribute) {
                // A slip for an attribute the element reads and lacks: the value meant is lost.
                const std::string_view near = nearestName(name, candidates);
                // With 'type' among the candidates, 'typ' is an error if the element has no
                // 'type'. If it has one, the value is there already, and the stray attribute is
                // only a warning without a suggestion.
                const bool slip = !near.empty() && !e.attribute(near);
                std::string message = "unknown attribute " + inQuotes(name);
                if (slip) message += " (did you mean " + inQuotes(near) + "?)";
                report_(e.line, slip, message);
                continue;
            }
            if (attribute->reading == ThemeReading::Overwritten) {
                report_(e.line, false, inQuotes(name) + " is not read here: it is always the root's " + name);
                continue;
            }
            if (variant && !themeVariantReads(*variant, name)) {
                const std::string label = variantLabel(e.kind, *variant);
                report_(e.line, false,
                        name == "pReverse" ? label + " has no reverse: pReverse is not read"
                                           : inQuotes(name) + " is not read by " + label);
                continue;
            }
            checkValue(e.line, *attribute, value);
        }
    }

    // Sends the value to the check for its type. Types without a case, such as plain text, pass
    // without a finding.
    void checkValue(unsigned long line, const ThemeAttributeSpec& spec, const std::string& value) {
        const std::string name(spec.name);
        switch (spec.type) {
            case ThemeValueType::Integer:
            case ThemeValueType::UnsignedInteger:
            case ThemeValueType::Float:
                checkNumber(line, spec, value);
                break;
            case ThemeValueType::Enum:
                checkEnum(line, spec, value);
                break;
            case ThemeValueType::Flag:
                checkFlag(line, spec, value);
                break;
            case ThemeValueType::FrameTimes:
                for (std::string_view part : CModifierXml::splitNonEmpty(value, ',')) {
                    double number = 0;
                    if (!readsWholeNumber(std::string(part), true, number) || number < 0) {
                        report_(line, false,
                                name + " " + inQuotes(value) + " holds " + inQuotes(part) +
                                    ", not a whole number of milliseconds");
                        // Leaves the loop over the parts, not the switch: the first bad time is
                        // reported and the rest are not looked at.
                        break;
                    }
                }
                break;
            case ThemeValueType::GridSize:
                checkGridSize(line, name, value);
                break;
            case ThemeValueType::PointList:
                checkPoints(line, name, value);
                break;
            case ThemeValueType::Colors:
                checkColors(line, name, value);
                break;
            default:
                break;
        }
    }

    // Tests the form first, then the range by unit. Malformed text stops at the first report,
    // which also shows the number the theme reader would get from it, and an empty value is
    // accepted in silence.
    void checkNumber(unsigned long line, const ThemeAttributeSpec& spec, const std::string& value) {
        if (value.empty()) return;
        const std::string name(spec.name);
        const bool integer = spec.type != ThemeValueType::Float;
        double number = 0;
        if (!readsWholeNumber(value, integer, number)) {
            report_(line, false,
                    inQuotes(value) + " for " + name + " is not " +
                        (startsWithNumber(value) && integer ? "a whole number" : "a number") + ": it reads " +
                        formatNumber(number));
            return;
        }
        // A negative number counts as 0 for the range test below, so '-5' is reported only if 0
        // itself lies outside the range. The message still shows the text as written.
        if (spec.type == ThemeValueType::UnsignedInteger && number < 0) number = 0;
        switch (spec.unit) {
            case ThemeUnit::ScreenFraction:
                // The test is on size alone, so a position a little off the screen passes: -0.2
                // and 1.2 are quiet, 640 is reported. The table's own minimum and maximum are not
                // consulted for this unit.
                if (std::fabs(number) > kMaxPlausibleFraction) {
                    report_(line, false,
                            name + " = " + value + " looks like pixels: " + name +
                                " is a fraction of the screen (0 to 1)");
                }
                return;
            case ThemeUnit::Opacity:
                if (number < 0 || number > 1) {
                    report_(line, false,
                            name + " = " + value +
                                " is outside 0 to 1: opacity runs from 0 (clear) to 1 (opaque)");
                }
                return;
            case ThemeUnit::ColorComponent:
                if (number < spec.minimum || number > spec.maximum)
                    report_(line, false,
                            name + " = " + value + " is outside 0 to 1: colours run from 0 to 1");
                return;
            default:
                break;
        }
        if (number < spec.minimum || number > spec.maximum) {
            // An error only where the table says the loader refuses the value; otherwise a
            // warning.
            report_(line, spec.refusedOutside,
                    name + " = " + value + " is outside its range (" +
                        describeRange(spec.minimum, spec.maximum) + ")" +
                        (spec.refusedOutside ? ": the loader refuses it" : ""));
        }
    }

    void checkEnum(unsigned long line, const ThemeAttributeSpec& spec, const std::string& value) {
        const ThemeEnumSpec& values = *spec.values;
        // An index below the number of values means the value was recognised; anything else is
        // taken as unknown.
        if (themeEnumIndex(values, value) < values.values.size()) return;
        if (values.match == ThemeMatch::Substring) {
            // Where a value is matched by the names it contains, a nearest name would say little,
            // so the message lists them all and the finding stays a warning.
            std::string names;
            for (std::string_view v : values.values) names += (names.empty() ? "" : ", ") + std::string(v);
            report_(line, false,
                    std::string(spec.name) + " " + inQuotes(value) + " names none of " + names + ": " +
                        std::string(values.otherwise));
            return;
        }
        const std::string_view near = nearestName(value, values.values);
        std::string message = "unknown " + std::string(values.name) + " " + inQuotes(value);
        if (!near.empty()) {
            message += " (did you mean " + inQuotes(near) + "?";
            // nearestName ignores letter case and prefers such a match, so under exact matching
            // 'animated' brings up 'Animated'. The added words explain why two names that look the
            // same differ.
            if (values.match == ThemeMatch::Exact && themeNameEquals(near, value))
                message += " letter case counts";
            message += ")";
        }
        message += ": " + std::string(values.otherwise);
        // An error if the table says an unknown value drops something, or if a close name suggests
        // a slip; otherwise a warning that tells what is used instead.
        report_(line, values.unknownDrops || !near.empty(), message);
    }

    void checkFlag(unsigned long line, const ThemeAttributeSpec& spec, const std::string& value) {
        if (value.empty() || value == "true" || value == "false") return;
        const std::string name(spec.name);
        const bool onUnlessFalse = spec.flagOnUnlessFalse;
        // A slip of letter case is an error only where it loses what the author meant.
        for (std::string_view word : {"true", "false"}) {
            if (themeNameEquals(value, word)) {
                // A flag that is on unless 'false' reads 'False' as on, the opposite of what was
                // meant: an error. 'TRUE' there still reads as on, so it is a warning. For a flag
                // that is on only for 'true' the two cases swap.
                report_(
                    line, (word == "false") == onUnlessFalse,
                    inQuotes(value) + " for " + name + " is not " + inQuotes(word) + ": letter case counts");
                return;
            }
        }
        report_(
            line, false,
            inQuotes(value) + " for " + name +
                (onUnlessFalse ? " reads as on: only 'false' is off" : " reads as off: only 'true' is on"));
    }

    // Looks at the first two parts only, columns then rows, and reports at most one problem.
    // '32,24' passes, '32' has no rows, and '300,10' is reported as cut to 256.
    void checkGridSize(unsigned long line, const std::string& name, const std::string& value) {
        const std::vector<std::string_view> parts = CModifierXml::splitNonEmpty(value, ',');
        for (std::size_t i = 0; i < 2; ++i) {
            double number = 0;
            // The count is tested first, so a missing part is never read. Numbers are read as
            // floats, so '0.5' is well formed but still falls below one cell.
            if (i >= parts.size() || !readsWholeNumber(std::string(parts[i]), false, number) || number < 1) {
                report_(line, false,
                        name + " " + inQuotes(value) +
                            " needs columns and rows of at least 1: the effect has no cells");
                return;
            }
            if (number > kMaxGridSide) {
                report_(line, false,
                        name + " " + inQuotes(value) + " is over " + formatNumber(kMaxGridSide) +
                            " a side: it is cut to " + formatNumber(kMaxGridSide));
                return;
            }
        }
    }

    void checkPoints(unsigned long line, const std::string& name, const std::string& value) {
        const std::vector<std::string_view> points = CModifierXml::splitNonEmpty(value, ';');
        for (std::string_view point : points) {
            const std::vector<std::string_view> xy = CModifierXml::splitNonEmpty(point, ',');
            double number = 0;
            if (xy.size() != 2 || !readsWholeNumber(std::string(xy[0]), false, number) ||
                !readsWholeNumber(std::string(xy[1]), false, number)) {
                report_(line, false, name + " holds " + inQuotes(point) + ", not a point \"x,y\"");
                // Stops at the first malformed point, so the count below is judged only when every
                // point is sound: '0.1,0.2;0.5,0.5;1,1' passes both tests.
                return;
            }
        }
        if (points.size() != kBezierPoints) {
            report_(line, false,
                    name + " holds " + std::to_string(points.size()) +
                        " points: a curve takes 3 (control point, control point, end)");
        }
    }

    void checkColors(unsigned long line, const std::string& name, const std::string& value) {
        const std::vector<std::string_view> parts = CModifierXml::splitNonEmpty(value, ',');
        // Six parts make two colours, while four are refused whatever their values. No parts at
        // all counts as sound. Once this turns false it stays false, and one warning covers the
        // whole list.
        bool sound = parts.size() % 3 == 0;
        for (std::string_view part : parts) {
            double number = 0;
            sound = sound && readsWholeNumber(std::string(part), true, number) && number >= 0 &&
                    number <= kMaxColorComponent;
        }
        if (!sound)
            report_(line, false,
                    name + " " + inQuotes(value) + " is not red, green, blue triples of 0 to 255");
    }

    ThemeFileKind kind_;
    const LintDocument& document_;
    const LintReport& report_;
};

}  // namespace

bool readsWholeNumber(const std::string& text, bool integer, double& value) {
    // The value is set before the form is judged, so a caller can show what the reader made of bad
    // text even when the result is false.
    value = integer ? CXmlData::toInt(text) : CXmlData::toFloat(text);
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    // For an integer the scan stops at the point, so '1.5' fails the final test. For a float '5.'
    // and '.5' both pass, since digits are counted on both sides together, and a lone '.' has none
    // and fails.
    if (!integer && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (!integer && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        // The exponent is taken only if a digit follows. In '1e' or '1e+' the position stays on
        // the 'e', and the final test turns the text down.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    while (i < text.size() && isBlank(text[i])) ++i;
    // Anything left over, such as the unit in '12px', makes the text not a number.
    return i == text.size();
}

// The index must lie within the document. A null result makes checkAttributes treat every
// attribute in the element's table as read, so an unknown type does not bring a warning for each
// attribute.
const ThemeVariantSpec* lintVariantOf(const LintDocument& document, std::size_t index) {
    const LintElement& e = document.elements()[index];
    switch (e.kind) {
        case ThemeElement::Modify:
            // The root's own kind is never read.
            return index == 0 ? nullptr : findThemeVariant(e.kind, e.value("type"));
        case ThemeElement::InitializerItem:
        case ThemeElement::ParticleModifierItem:
        case ThemeElement::ClickItem:
            return findThemeVariant(e.kind, e.value("type"));
        case ThemeElement::EffectRoot: {
            // Any other shape is a point.
            const ThemeVariantSpec* shape = findThemeVariant(e.kind, e.value("type"));
            return shape ? shape : findThemeVariant(e.kind, kThemeParticleTypes[0]);
        }
        case ThemeElement::ResourceItem: {
            // A resource item does not name its own variant: it depends on the root's type, so
            // under a root that is not a sprite there is none.
            const LintElement* root = document.root();
            if (!root || root->kind != ThemeElement::SpriteRoot) return nullptr;
            const std::string& type = root->value("type");
            // The index found in the enumeration is used in kThemeSpriteTypes, so both must list
            // the types in the same order. The bounds test turns away an unknown type before the
            // lookup.
            const std::size_t kind = themeEnumIndex(kThemeSpriteTypeEnum, type);
            if (kind >= std::size(kThemeSpriteTypes)) return nullptr;
            std::string key(kThemeSpriteTypes[kind]);
            // Under a Senior root the item's 'as' completes the key: as="Animated" gives 'Senior
            // Animated', while an absent or empty 'as' leaves plain 'Senior'. For other sprite
            // types 'as' plays no part.
            if (key == "Senior" && !e.value("as").empty()) key += " " + e.value("as");
            return findThemeVariant(e.kind, key);
        }
        default:
            return nullptr;
    }
}

void checkAgainstSchema(ThemeFileKind kind, const LintDocument& document, const LintReport& report) {
    SchemaCheck(kind, document, report).run();
}

}  // namespace themecore
