#include "tools/themecore/ThemeLinter.h"

#include "core/text/CEffectAdapter.h"
#include "core/theme/CEffectXml.h"
#include "core/theme/CLockerXml.h"
#include "core/theme/CModifierXml.h"
#include "core/theme/CSpriteXml.h"
#include "core/theme/ThemeTables.h"
#include "engine/base/Dictionary.h"
#include "engine/particles/PropertyList.h"
#include "engine/platform/Image.h"

#include <expat.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace themecore {

namespace fs = std::filesystem;

struct ThemeLinter::Element {
    std::string name;  // lower case: element names match in any case
    unsigned long line = 0;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::unique_ptr<Element>> children;
    std::string content;  // character data directly inside, blanks around it dropped

    const std::string* attribute(const std::string& key) const {
        for (const auto& [name, value] : attributes) {
            if (name == key) return &value;
        }
        return nullptr;
    }
    std::string text(const std::string& key) const {
        const std::string* value = attribute(key);
        return value ? *value : std::string();
    }
    const Element* child(const std::string& lowerName) const {
        for (const auto& c : children) {
            if (c->name == lowerName) return c.get();
        }
        return nullptr;
    }
};

namespace {

constexpr std::uintmax_t kMaxXmlBytes = 16u << 20;
constexpr const char* kLockerFile = "lwp.xml";
constexpr const char* kSpriteFile = "Sprite.xml";
constexpr const char* kEffectFile = "eff.xml";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && lower(text.substr(text.size() - tail.size())) == tail;
}

// A number the theme readers take whole: optional sign, digits with an optional fraction and
// exponent, blanks around. Text they would read only partly ("1.5s", "abc") is refused.
bool isNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (!*begin) return false;
    char* end = nullptr;
    std::strtod(begin, &end);
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && std::string(begin).find_first_of("xXnNiI") == std::string::npos;
}

// Pictures the engine decodes: the size from the header alone, 0 x 0 when unreadable.
bool pictureSize(const std::string& path, long long& width, long long& height, std::string& kind) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(64 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const eng::Image::Format format = eng::Image::detectFormat(head.data(), head.size());
    auto be16 = [&](std::size_t at) { return (head[at] << 8) | head[at + 1]; };
    auto be32 = [&](std::size_t at) {
        return (static_cast<long long>(head[at]) << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) |
               head[at + 3];
    };
    if (format == eng::Image::Format::PNG && head.size() >= 24) {
        kind = "PNG";
        width = be32(16);
        height = be32(20);
        return true;
    }
    if (format == eng::Image::Format::JPEG) {
        kind = "JPEG";
        std::size_t at = 2;
        while (at + 9 < head.size()) {
            if (head[at] != 0xff) return false;
            const int marker = head[at + 1];
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                height = be16(at + 5);
                width = be16(at + 7);
                return true;
            }
            at += 2 + static_cast<std::size_t>(be16(at + 2));
        }
    }
    return false;
}

// Attributes holding numbers, by file kind; the others are names, flags, colours or lists.
const std::set<std::string> kLockerNumbers = {"x", "y", "width", "height", "scale", "duration", "fontsize"};
const std::set<std::string> kSpriteNumbers = {"x", "y", "width", "height", "scale", "duration"};
const std::set<std::string> kModifierNumbers = {
    "pDuration",   "pFromRotation", "pToRotation", "pRotationCenterX", "pRotationCenterY", "pFromScaleX",
    "pFromScaleY", "pToScaleX",     "pToScaleY",   "pScaleCenterX",    "pScaleCenterY",    "pFromX",
    "pFromY",      "pToX",          "pToY",        "pFromAlpha",       "pToAlpha",         "pX",
    "pY",          "pTimes",        "pSkewX",      "pSkewY",           "pHeight",          "pSeed",
    "pLine",       "pWaves",        "pAmplitude"};
const std::set<std::string> kEffectTexts = {"type", "src", "name", "positionType"};

struct XmlReader {
    XML_Parser parser = nullptr;
    std::vector<ThemeLinter::Element*> open;
    bool refused = false;
};

}  // namespace

ThemeLinter::ThemeLinter(std::string themeRoot) : root_(std::move(themeRoot)) {}
ThemeLinter::~ThemeLinter() = default;

void ThemeLinter::report(const Place& at, bool error, std::string message) {
    findings_.push_back({at.file, at.line, error, std::move(message)});
}

bool ThemeLinter::exists(const std::string& relative, bool directory) const {
    std::error_code error;
    const fs::path path = fs::path(root_) / relative;
    return directory ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
}

// A name from a theme file, relative to base (a directory inside the theme); refused when it
// is absolute or leads out of the theme root, also through a symbolic link.
bool ThemeLinter::resolve(const std::string& base, const std::string& name, const Place& namedAt,
                          std::string& relative) {
    if (name.empty()) {
        report(namedAt, true, "empty file name");
        return false;
    }
    const fs::path joined = (fs::path(base) / name).lexically_normal();
    std::error_code error;
    const fs::path canonicalRoot = fs::weakly_canonical(root_, error);
    const fs::path resolved = fs::weakly_canonical(fs::path(root_) / joined, error);
    const fs::path inside = resolved.lexically_relative(canonicalRoot);
    if (fs::path(name).is_absolute() || joined.empty() || *joined.begin() == ".." || error ||
        inside.empty() || *inside.begin() == "..") {
        report(namedAt, true, "path '" + name + "' leads out of the theme directory");
        return false;
    }
    relative = joined.string();
    named_.insert(relative);
    return true;
}

const ThemeLinter::Element* ThemeLinter::readXml(const std::string& relative, const Place& namedAt) {
    std::error_code error;
    const fs::path path = fs::path(root_) / relative;
    if (!fs::is_regular_file(path, error)) {
        report(namedAt, true, "missing file '" + relative + "'");
        return nullptr;
    }
    if (fs::file_size(path, error) > kMaxXmlBytes) {
        report({relative, 0}, true, "file larger than 16 MiB");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();

    auto document = std::make_unique<Element>();
    XmlReader reader;
    reader.parser = XML_ParserCreate(nullptr);
    reader.open.push_back(document.get());
    XML_SetUserData(reader.parser, &reader);
    XML_SetElementHandler(
        reader.parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* r = static_cast<XmlReader*>(data);
            auto element = std::make_unique<Element>();
            element->name = lower(name);
            element->line = XML_GetCurrentLineNumber(r->parser);
            for (int i = 0; attributes[i]; i += 2)
                element->attributes.emplace_back(attributes[i], attributes[i + 1]);
            Element* raw = element.get();
            r->open.back()->children.push_back(std::move(element));
            r->open.push_back(raw);
        },
        [](void* data, const XML_Char*) {
            auto* r = static_cast<XmlReader*>(data);
            std::string& text = r->open.back()->content;
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            text = first == std::string::npos
                       ? std::string()
                       : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
            r->open.pop_back();
        });
    XML_SetCharacterDataHandler(reader.parser, [](void* data, const XML_Char* text, int length) {
        static_cast<XmlReader*>(data)->open.back()->content.append(text, static_cast<std::size_t>(length));
    });
    // As the engine's parser does: a file declaring entities is refused, not expanded.
    XML_SetEntityDeclHandler(reader.parser,
                             [](void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                const XML_Char*, const XML_Char*, const XML_Char*) {
                                 auto* r = static_cast<XmlReader*>(data);
                                 r->refused = true;
                                 XML_StopParser(r->parser, XML_FALSE);
                             });
    const bool parsed =
        XML_Parse(reader.parser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_OK;
    const unsigned long line = XML_GetCurrentLineNumber(reader.parser);
    const XML_LChar* expatWhy = XML_ErrorString(XML_GetErrorCode(reader.parser));
    const std::string why = reader.refused ? "entity declarations are not allowed"
                            : expatWhy     ? expatWhy
                                           : "malformed XML";
    XML_ParserFree(reader.parser);
    if (!parsed) {
        report({relative, line}, true, "cannot parse: " + why);
        return nullptr;
    }
    if (document->children.empty()) {
        report({relative, 1}, true, "no element in the file");
        return nullptr;
    }
    documents_.push_back(std::move(document));
    return documents_.back()->children.front().get();
}

void ThemeLinter::checkNumbers(const Element& element, const std::string& file,
                               const std::set<std::string>& numeric, bool everyAttribute) {
    for (const auto& [name, value] : element.attributes) {
        const bool number = everyAttribute ? !kEffectTexts.count(name) : numeric.count(name) > 0;
        if (number && !value.empty() && !isNumber(value)) {
            report({file, element.line}, true, "bad number '" + value + "' for " + name);
        }
    }
}

void ThemeLinter::lintPicture(const std::string& base, const std::string& name, const Place& namedAt) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing picture '" + relative + "'");
        return;
    }
    long long width = 0, height = 0;
    std::string kind;
    if (!pictureSize((fs::path(root_) / relative).string(), width, height, kind)) {
        report(namedAt, true, "'" + relative + "' is not a PNG or JPEG picture");
        return;
    }
    if (width < 1 || height < 1 || width > eng::Image::kMaxSide || height > eng::Image::kMaxSide ||
        width * height * 4 > static_cast<long long>(eng::Image::kMaxDecodedBytes)) {
        report(namedAt, true,
               "picture '" + relative + "' is " + std::to_string(width) + "x" + std::to_string(height) +
                   ", over the limit of " + std::to_string(eng::Image::kMaxSide) + " pixels a side");
    }
}

void ThemeLinter::lintModifierElement(const Element& element, const std::string& file) {
    if (element.name == "modify") {
        const std::string type = element.text("type");
        if (themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, type) ==
            kSpriteModifierTypeCount) {
            report({file, element.line}, true, "unknown modifier type '" + type + "'");
        }
        checkNumbers(element, file, kModifierNumbers, false);
    } else if (element.name == "point") {
        checkNumbers(element, file, {"x", "y"}, false);
    }
    for (const auto& child : element.children) lintModifierElement(*child, file);
}

void ThemeLinter::lintModifier(const std::string& base, const std::string& name, const Place& namedAt) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing modifier file '" + relative + "'");
        return;
    }
    const Element* root = readXml(relative, namedAt);
    if (!root) return;
    if (root->name != "modify") {
        report({relative, root->line}, true, "the root element is '" + root->name + "', not 'modify'");
        return;
    }
    // The root's own type is never read: only its children move the sprite. A typed root is
    // legal but almost always meant as a loop or sequence that then plays once or not at all.
    if (const std::string* type = root->attribute("type"); type && !type->empty()) {
        report({relative, root->line}, false,
               "the root's type '" + *type + "' is never read: put it on a child of a plain <modify> root");
    }
    checkNumbers(*root, relative, kModifierNumbers, false);
    for (const auto& child : root->children) lintModifierElement(*child, relative);
}

void ThemeLinter::lintSpriteDirectory(const std::string& base, const std::string& name,
                                      const Place& namedAt) {
    std::string directory;
    if (!resolve(base, name, namedAt, directory)) return;
    if (!exists(directory, true)) {
        report(namedAt, true, "missing sprite directory '" + directory + "'");
        return;
    }
    const std::string file = (fs::path(directory) / kSpriteFile).string();
    named_.insert(file);
    const Element* root = readXml(file, namedAt);
    if (!root) return;
    // Every picture and modifier file a sprite file names lies in the sprite's directory: "src"
    // is a picture, except in a click item, where it is the item's modifier file.
    std::vector<std::pair<const Element*, bool>> pending = {{root, false}};
    while (!pending.empty()) {
        const auto [element, inClick] = pending.back();
        pending.pop_back();
        const Place at{file, element->line};
        checkNumbers(*element, file, kSpriteNumbers, false);
        if (const std::string* src = element->attribute("src"); src && element != root) {
            const std::string type = element->text("type");
            if (!inClick) {
                lintPicture(directory, *src, at);
            } else if (type == "modify" || type == "both") {
                lintModifier(directory, *src, at);
            }
        }
        if (const std::string* modify = element->attribute("modify"); modify && !modify->empty()) {
            lintModifier(directory, *modify, at);
        }
        // The text of a "modify" section names the sprite's modifier file as the attribute does.
        if (element->name == "modify" && !inClick && !element->content.empty()) {
            lintModifier(directory, element->content, at);
        }
        for (auto it = element->children.rbegin(); it != element->children.rend(); ++it) {
            pending.emplace_back(it->get(), inClick || element->name == "click");
        }
    }
    eng::RefPtr<CSpriteXml> parser(CSpriteXml::create(false));
    if (parser && !parser->loadDataFromFile((fs::path(root_) / file).string(), "")) {
        report({file, parser->getLastErrorLine()}, true,
               "not a sprite file" +
                   (parser->getLastErrorText().empty() ? "" : ": " + parser->getLastErrorText()));
    }
}

void ThemeLinter::lintPlist(const std::string& base, const std::string& name, const Place& namedAt) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing particle file '" + relative + "'");
        return;
    }
    eng::RefPtr<eng::Dictionary> plist(
        eng::PropertyList::dictionaryWithContentsOfFile((fs::path(root_) / relative).string()));
    if (!plist) {
        // The XML reader says where the text breaks; a well-formed file holds the wrong things.
        if (const Element* top = readXml(relative, namedAt)) {
            report({relative, top->line}, true,
                   "unreadable particle file: not a property list of a dictionary");
        }
        return;
    }
    // A picture beside the file is only needed when none is embedded.
    if (plist->stringForKey("textureImageData").empty()) {
        const std::string texture = plist->stringForKey("textureFileName");
        if (texture.empty()) {
            report({relative, 0}, true, "no textureFileName and no embedded picture");
        } else {
            lintPicture(fs::path(relative).parent_path().string(), texture, {relative, 0});
        }
    }
}

void ThemeLinter::lintEffect(const std::string& base, const std::string& name, const Place& namedAt) {
    if (endsWith(name, ".plist")) {
        lintPlist(base, name, namedAt);
        return;
    }
    std::string directory;
    if (!resolve(base, name, namedAt, directory)) return;
    if (!exists(directory, true)) {
        report(namedAt, true, "missing effect directory '" + directory + "'");
        return;
    }
    const std::string file = (fs::path(directory) / kEffectFile).string();
    named_.insert(file);
    const Element* root = readXml(file, namedAt);
    if (!root) return;
    if (themeNameIndex(szParticleType, kParticleTypeCount, root->text("type")) == kParticleTypeCount) {
        report({file, root->line}, true, "unknown emitter type '" + root->text("type") + "'");
    }
    checkNumbers(*root, file, {}, true);
    for (const auto& section : root->children) {
        const Place at{file, section->line};
        if (section->name == "particle") {
            checkNumbers(*section, file, {}, true);
            lintPicture(directory, section->text("src"), at);
        }
        const bool initializers = section->name == "initializer";
        if (!initializers && section->name != "modify") continue;
        for (const auto& item : section->children) {
            const std::string type = item->text("type");
            const bool known =
                initializers
                    ? themeNameIndex(szInitializerType, kInitializerTypeCount, type) != kInitializerTypeCount
                    : themeNameIndex(szModifierType, kModifierTypeCount, type) != kModifierTypeCount;
            if (!known) {
                report({file, item->line}, true,
                       std::string(initializers ? "unknown initializer type '"
                                                : "unknown particle modifier type '") +
                           type + "'");
            }
            checkNumbers(*item, file, {}, true);
        }
    }
}

bool ThemeLinter::lintLocker() {
    const Element* root = readXml(kLockerFile, {kLockerFile, 0});
    if (!root) return false;
    checkNumbers(*root, kLockerFile, kLockerNumbers, false);
    std::map<std::string, unsigned long> names;
    for (const auto& section : root->children) {
        checkNumbers(*section, kLockerFile, kLockerNumbers, false);
        // A cycling background's modifier counts only when it names an XML file.
        if (const std::string* modify = section->attribute("modify");
            section->name == "bg" && modify && modify->find(".xml") != std::string::npos) {
            lintModifier("", *modify, {kLockerFile, section->line});
        }
        for (const auto& item : section->children) {
            const Place at{kLockerFile, item->line};
            checkNumbers(*item, kLockerFile, kLockerNumbers, false);
            const std::string* src = item->attribute("src");
            if (section->name == "bg") {
                // A picture, a video placeholder, or a sprite directory for sprite backgrounds.
                if (src && item->name == "image") {
                    lintPicture("", *src, at);
                } else if (src && item->name == "video") {
                    std::string relative;
                    if (resolve("", *src, at, relative) && !exists(relative, false)) {
                        report(at, true, "missing video '" + relative + "'");
                    }
                } else if (src) {
                    lintSpriteDirectory("", *src, at);
                }
                if (const std::string* modify = item->attribute("modify"); modify && !modify->empty()) {
                    lintModifier("", *modify, at);
                }
            } else if (section->name == "eff" && src) {
                lintEffect("", *src, at);
            } else if (section->name == "decorate") {
                if (const std::string* name = item->attribute("name"); name && !name->empty()) {
                    auto [first, inserted] = names.emplace(*name, item->line);
                    if (!inserted) {
                        report(at, false,
                               "duplicate decoration name '" + *name + "' (first on line " +
                                   std::to_string(first->second) + "); the later one replaces it");
                    }
                }
                if (!src) continue;
                // The ripple needs no directory: it shows the background through the water.
                if (item->name == "sprite" && item->text("globalEffect") != "Ripple")
                    lintSpriteDirectory("", *src, at);
                if (item->name == "eff") lintEffect("", *src, at);
                // Legal, but most likely a misspelt style: the label shows plain text.
                constexpr int kPlainText = 14;
                if (item->name == "text" && !src->empty() &&
                    CEffectAdapter::analysisLabelType(*src) == kPlainText) {
                    report(at, false, "text style '" + *src + "' names no style: the text is shown plain");
                }
            } else if (section->name == "toucheff" && src && !src->empty()) {
                lintEffect("", *src, at);
            }
        }
    }
    eng::RefPtr<CLockerXml> parser(CLockerXml::create(false));
    if (parser && !parser->loadDataFromFile((fs::path(root_) / kLockerFile).string(), "")) {
        report({kLockerFile, parser->getLastErrorLine()}, true,
               "not a theme file" +
                   (parser->getLastErrorText().empty() ? "" : ": " + parser->getLastErrorText()));
    }
    return true;
}

// Pictures and description files that nothing names: usually a typo in a name elsewhere.
void ThemeLinter::lintUnused() {
    std::error_code error;
    std::vector<std::string> unused;
    for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string relative = fs::path(it->path()).lexically_relative(root_).string();
        const bool themeFile = endsWith(relative, ".png") || endsWith(relative, ".jpg") ||
                               endsWith(relative, ".jpeg") || endsWith(relative, ".xml") ||
                               endsWith(relative, ".plist");
        // DIY sub-themes are merged by their own rules; they are not checked here.
        if (themeFile && relative != kLockerFile && !named_.count(relative) &&
            relative.rfind("diy/", 0) != 0) {
            unused.push_back(relative);
        }
    }
    std::sort(unused.begin(), unused.end());
    for (const std::string& file : unused)
        report({file, 0}, false, "unused file: nothing in the theme names it");
}

std::vector<LintFinding> ThemeLinter::run() {
    findings_.clear();
    named_.clear();
    // Without a readable theme file nothing is named, and every file would look unused.
    if (lintLocker()) lintUnused();
    std::stable_sort(findings_.begin(), findings_.end(), [](const LintFinding& a, const LintFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return findings_;
}

}  // namespace themecore
