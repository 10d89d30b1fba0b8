#include "tools/themecore/SchemaExport.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace themecore {

namespace {

bool isRoot(ThemeElement element) {
    return themeFileKindSpec(themeElementSpec(element).file).root == element;
}

std::string formatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A pattern matching the value in any letter case.
std::string anyCasePattern(std::string_view value) {
    std::string pattern;
    for (char c : value) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            pattern += '[';
            pattern += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            pattern += ']';
        } else if (std::isalnum(static_cast<unsigned char>(c))) {
            pattern += c;
        } else {
            pattern += '\\';
            pattern += c;
        }
    }
    return pattern;
}

// --- XML Schema ---

class XsdWriter {
  public:
    explicit XsdWriter(ThemeFileKind kind) : kind_(kind) {}

    std::string write() {
        const ThemeElement root = themeFileKindSpec(kind_).root;
        out_ =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- Generated from the theme schema by themecore schema (option xsd); do not edit.\n"
            "     Element names in their documented spelling, items under their documented name, every\n"
            "     attribute an element may have whatever its type: themecore lint checks the rest. -->\n"
            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <xs:simpleType name=\"empty\">\n    <xs:restriction base=\"xs:string\">\n"
            "      <xs:length value=\"0\"/>\n    </xs:restriction>\n  </xs:simpleType>\n";
        out_ += "  <xs:element name=\"" + std::string(themeElementSpec(root).name) + "\" type=\"" +
                typeName(root) + "\"/>\n";
        for (const ThemeElementSpec& spec : kThemeElements)
            if (spec.file == kind_) writeType(spec);
        out_ += "</xs:schema>\n";
        return out_;
    }

  private:
    static std::string typeName(ThemeElement element) {
        std::string name = themeElementPath(element);
        for (char& c : name)
            if (c == '/') c = '.';
        return name;
    }

    void writeType(const ThemeElementSpec& spec) {
        out_ += "  <xs:complexType name=\"" + typeName(spec.element) + "\"";
        const auto children = themeChildElements(spec.element);
        const bool text = spec.element == ThemeElement::SpriteModify;
        if (text) {
            out_ +=
                ">\n    <xs:simpleContent>\n      <xs:extension base=\"xs:string\"/>\n    "
                "</xs:simpleContent>\n"
                "  </xs:complexType>\n";
            return;
        }
        out_ += ">\n";
        if (!children.empty()) {
            out_ += "    <xs:choice minOccurs=\"0\" maxOccurs=\"unbounded\">\n";
            for (ThemeElement child : children) {
                out_ += "      <xs:element name=\"" + std::string(themeElementSpec(child).name) +
                        "\" type=\"" + typeName(child) + "\"/>\n";
            }
            out_ += "    </xs:choice>\n";
        }
        for (const ThemeAttributeSpec& attribute : themeAttributes(spec.element)) writeAttribute(attribute);
        out_ += "  </xs:complexType>\n";
    }

    void writeAttribute(const ThemeAttributeSpec& attribute) {
        out_ += "    <xs:attribute name=\"" + std::string(attribute.name) + "\"";
        const std::string restriction = restrictionOf(attribute);
        if (restriction.empty()) {
            out_ += " type=\"xs:string\"/>\n";
            return;
        }
        // An empty value reads like an absent one.
        out_ +=
            ">\n      <xs:simpleType>\n        <xs:union memberTypes=\"empty\">\n          "
            "<xs:simpleType>\n" +
            restriction +
            "          </xs:simpleType>\n        </xs:union>\n      </xs:simpleType>\n    </xs:attribute>\n";
    }

    // The value's type as a restriction, or "" for any text.
    static std::string restrictionOf(const ThemeAttributeSpec& a) {
        std::string facets;
        std::string base = "xs:string";
        switch (a.type) {
            case ThemeValueType::Integer:
            case ThemeValueType::UnsignedInteger:
                base = "xs:integer";
                break;
            case ThemeValueType::Float:
                base = "xs:double";
                break;
            case ThemeValueType::Flag:
                for (const char* value : {"true", "false"}) facets += enumeration(value);
                break;
            case ThemeValueType::Enum:
                if (a.values->match == ThemeMatch::Exact) {
                    for (std::string_view value : a.values->values)
                        if (!value.empty()) facets += enumeration(value);
                } else if (a.values->match == ThemeMatch::IgnoreCase) {
                    std::string pattern;
                    for (std::string_view value : a.values->values)
                        pattern += (pattern.empty() ? "" : "|") + anyCasePattern(value);
                    facets += "              <xs:pattern value=\"" + xmlEscaped(pattern) + "\"/>\n";
                }
                break;
            default:
                break;
        }
        if (base != "xs:string") {
            if (std::isfinite(a.minimum))
                facets += "              <xs:minInclusive value=\"" + formatNumber(a.minimum) + "\"/>\n";
            if (std::isfinite(a.maximum))
                facets += "              <xs:maxInclusive value=\"" + formatNumber(a.maximum) + "\"/>\n";
        } else if (facets.empty()) {
            return {};
        }
        return "            <xs:restriction base=\"" + base + "\">\n" + facets +
               "            </xs:restriction>\n";
    }

    static std::string enumeration(std::string_view value) {
        return "              <xs:enumeration value=\"" + xmlEscaped(value) + "\"/>\n";
    }

    ThemeFileKind kind_;
    std::string out_;
};

// --- Markdown ---

std::string cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string rangeText(const ThemeAttributeSpec& a) {
    const bool low = std::isfinite(a.minimum), high = std::isfinite(a.maximum);
    std::string text;
    if (low && high)
        text = formatNumber(a.minimum) + " to " + formatNumber(a.maximum);
    else if (low)
        text = "at least " + formatNumber(a.minimum);
    else if (high)
        text = "at most " + formatNumber(a.maximum);
    if (!text.empty() && a.refusedOutside) text += ", else refused";
    return text;
}

std::string typeText(const ThemeAttributeSpec& a) {
    std::string text(themeValueTypeName(a.type));
    if (!a.values) return text;
    std::string values;
    for (std::string_view value : a.values->values)
        values += (values.empty() ? "" : ", ") +
                  (value.empty() ? std::string("(empty)") : "`" + std::string(value) + "`");
    return text + ": " + values + " (" + std::string(themeMatchName(a.values->match)) + "; otherwise " +
           std::string(a.values->otherwise) + ")";
}

std::string readingText(ThemeReading reading) {
    switch (reading) {
        case ThemeReading::Read:
            return "yes";
        case ThemeReading::Unused:
            return "no";
        case ThemeReading::Overwritten:
            return "no: the root's";
    }
    return "";
}

std::string words(std::string_view list) {
    std::string out;
    for (std::string_view name : themeVariantNames(list))
        out += (out.empty() ? "`" : ", `") + std::string(name) + "`";
    return out.empty() ? "—" : out;
}

}  // namespace

std::string themeElementPath(ThemeElement element) {
    std::string path(themeElementSpec(element).name);
    for (ThemeElement at = element; !isRoot(at);) {
        at = themeElementSpec(at).parent;
        path = std::string(themeElementSpec(at).name) + "/" + path;
    }
    return path;
}

std::vector<std::pair<std::string, std::string>> themeSchemaXsds() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const ThemeFileKindSpec& kind : kThemeFileKinds) {
        // A property list is XML of its own kind, with a format that is not ours.
        if (kind.kind == ThemeFileKind::ParticleDefinition) continue;
        files.emplace_back(std::string(kind.name) + ".xsd", XsdWriter(kind.kind).write());
    }
    return files;
}

std::string themeSchemaJson() {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> json(buffer);
    json.SetIndent(' ', 2);
    auto text = [&](std::string_view value) {
        json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    };
    auto names = [&](std::string_view list) {
        json.StartArray();
        for (std::string_view name : themeVariantNames(list)) text(name);
        json.EndArray();
    };
    json.StartObject();
    json.Key("fileKinds");
    json.StartArray();
    for (const ThemeFileKindSpec& kind : kThemeFileKinds) {
        json.StartObject();
        json.Key("name");
        text(kind.name);
        json.Key("file");
        text(kind.file);
        json.Key("root");
        text(themeElementSpec(kind.root).name);
        json.Key("meaning");
        text(kind.meaning);
        json.EndObject();
    }
    json.EndArray();
    json.Key("elements");
    json.StartArray();
    for (const ThemeElementSpec& spec : kThemeElements) {
        json.StartObject();
        json.Key("fileKind");
        text(themeFileKindSpec(spec.file).name);
        json.Key("path");
        text(themeElementPath(spec.element));
        json.Key("name");
        text(spec.name);
        json.Key("anyName");
        json.Bool(spec.anyName);
        json.Key("record");
        text(spec.record);
        json.Key("meaning");
        text(spec.meaning);
        json.Key("attributes");
        json.StartArray();
        for (const ThemeAttributeSpec& a : themeAttributes(spec.element)) {
            json.StartObject();
            json.Key("name");
            text(a.name);
            json.Key("type");
            text(themeValueTypeName(a.type));
            json.Key("unit");
            text(themeUnitName(a.unit));
            json.Key("minimum");
            std::isfinite(a.minimum) ? json.Double(a.minimum) : json.Null();
            json.Key("maximum");
            std::isfinite(a.maximum) ? json.Double(a.maximum) : json.Null();
            json.Key("refusedOutsideRange");
            json.Bool(a.refusedOutside);
            json.Key("default");
            text(themeDefaultValue(a));
            json.Key("read");
            json.Bool(a.reading == ThemeReading::Read);
            if (a.values) {
                json.Key("values");
                json.StartArray();
                for (std::string_view value : a.values->values) text(value);
                json.EndArray();
                json.Key("match");
                text(themeMatchName(a.values->match));
                json.Key("otherwise");
                text(a.values->otherwise);
            }
            json.Key("meaning");
            text(a.meaning);
            json.EndObject();
        }
        json.EndArray();
        if (!themeVariants(spec.element).empty()) {
            json.Key("variants");
            json.StartArray();
            for (const ThemeVariantSpec& variant : themeVariants(spec.element)) {
                json.StartObject();
                json.Key("value");
                text(variant.value);
                json.Key("reads");
                names(variant.reads);
                json.Key("ignored");
                names(variant.ignored);
                json.Key("meaning");
                text(variant.meaning);
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string themeSchemaReference() {
    std::string out;
    for (const ThemeFileKindSpec& kind : kThemeFileKinds) {
        out += "### " + std::string(themeElementSpec(kind.root).name) + " (" + std::string(kind.name) +
               " file)\n\n";
        out += std::string(kind.meaning) + " Where: " + std::string(kind.file) + ".\n\n";
        for (const ThemeElementSpec& spec : kThemeElements) {
            if (spec.file != kind.kind) continue;
            out += "#### `" + themeElementPath(spec.element) + "`\n\n" + std::string(spec.meaning);
            if (spec.anyName)
                out += " Any element name is read here; `" + std::string(spec.name) + "` is the usual one.";
            if (!spec.record.empty()) out += " Record: `" + std::string(spec.record) + "`.";
            out += "\n\n";
            const auto attributes = themeAttributes(spec.element);
            if (!attributes.empty()) {
                out += "| Attribute | Type | Unit | Range | Default | Read | Meaning |\n";
                out += "|---|---|---|---|---|---|---|\n";
                for (const ThemeAttributeSpec& a : attributes) {
                    out += "| `" + std::string(a.name) + "` | " + cell(typeText(a)) + " | " +
                           cell(themeUnitName(a.unit)) + " | " + cell(rangeText(a)) + " | " +
                           cell(themeDefaultValue(a)) + " | " + readingText(a.reading) + " | " +
                           cell(a.meaning) + " |\n";
                }
                out += "\n";
            }
            const auto variants = themeVariants(spec.element);
            if (!variants.empty()) {
                out += "| Value | Reads | Not read | What it does |\n|---|---|---|---|\n";
                for (const ThemeVariantSpec& v : variants) {
                    out += "| `" + std::string(v.value) + "` | " + words(v.reads) + " | " + words(v.ignored) +
                           " | " + cell(v.meaning) + " |\n";
                }
                out += "\n";
            }
        }
    }
    return out;
}

}  // namespace themecore
