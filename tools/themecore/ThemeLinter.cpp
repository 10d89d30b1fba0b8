/*
 * Checks a theme directory by following its references: the locker document names pictures, sprite
 * directories and effects, and those name further pictures and modifier files. resolve turns a
 * written name into a path relative to the root and records it in named_, while linted_ keeps a
 * description file named from several places from being checked twice. Names used in missions and
 * links are collected on the way and matched only after the documents are read. The search for
 * unused files comes last, because it depends on what was recorded before it. Problems are
 * gathered as findings with a file and a line.
 */
#include "tools/themecore/ThemeLinter.h"

#include "core/text/CEffectAdapter.h"
#include "core/theme/CEffectXml.h"
#include "core/theme/CLockerXml.h"
#include "core/theme/CModifierXml.h"
#include "core/theme/CSpriteXml.h"
#include "core/theme/CXmlData.h"
#include "core/theme/ThemeSchema.h"
#include "engine/SAXParser.h"
#include "engine/base/Dictionary.h"
#include "engine/particles/PropertyList.h"
#include "engine/platform/Image.h"
#include "tools/themecore/LintDocument.h"
#include "tools/themecore/LintSchemaCheck.h"
#include "tools/themecore/NameSuggestion.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

namespace themecore {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxXmlBytes = 16u << 20;
constexpr const char* kLockerFile = "lwp.xml";
constexpr const char* kSpriteFile = "Sprite.xml";
constexpr const char* kEffectFile = "eff.xml";
constexpr const char* kDiyLockerFile = "resource/locker.xml";
constexpr const char* kDiyKinds[] = {"diy/background", "diy/templates", "diy/decoration"};
// The largest grid a frame animation is cut from (the sprite builder's limit).
constexpr long long kMaxGridCells = 4096;
// A mission this long or shorter never makes its part touchable.
constexpr std::size_t kMinMissionLength = 5;
// The label type of a text style that names none.
constexpr int kPlainText = 14;

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The tail must be given in lower case, since only the text is lowered: "A.PNG" ends with ".png",
// but no text ends with ".PNG". The size test comes first because a text shorter than the tail
// would give substr a wrapped-around position.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && lower(text.substr(text.size() - tail.size())) == tail;
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string counted(long long count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

int wholeValue(const LintElement& e, const char* name) {
    return CXmlData::toInt(e.value(name));
}

// The picture's size from its header alone: false when it is no PNG or JPEG header.
bool pictureHeader(const std::string& path, long long& width, long long& height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(eng::Image::kPeekFileBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the peek size leaves zeros at the end of the buffer; cutting it to the
    // bytes really read keeps them from being taken for header data. A file that did not open
    // gives a count of 0 and so an empty buffer.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return eng::Image::peekClaimedSize(head.data(), head.size(), width, height);
}

// Lines of the keys of a property list, so a key's finding stands where it is written.
class PlistKeyLines : public eng::SAXDelegate {
  public:
    std::vector<std::pair<std::string, unsigned long>> keys;  // in file order
    const eng::SAXParser* parser = nullptr;

    void startElement(std::string_view name, const Attributes&) override {
        ++depth_;
        // The depth counts open elements, so plist is 1, its dict 2 and a key in that dict 3. A
        // key of a nested dict stands deeper and is passed over. The line is taken here, before
        // the text of the key is known.
        inKey_ = name == "key" && depth_ == kTopKeyDepth;
        if (inKey_) keys.emplace_back("", parser->currentLine());
    }
    void endElement(std::string_view) override {
        --depth_;
        inKey_ = false;
    }
    // A SAX parser may deliver one text in several pieces, so each piece is appended to the entry
    // that startElement opened.
    void textHandler(std::string_view text) override {
        if (inKey_) keys.back().first.append(text);
    }

  private:
    // <plist><dict><key>: the keys of the top dictionary.
    static constexpr int kTopKeyDepth = 3;
    int depth_ = 0;
    bool inKey_ = false;
};

// Index of a modifier kind in szSpriteModifierType.
std::size_t modifierKind(const char* name) {
    return themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, name);
}

// How long a leaf modifier takes: its pDuration, or nothing for the kinds that act at once.
double leafDuration(const LintElement& modifier, std::size_t kind) {
    static const std::size_t kInstant[] = {modifierKind("Show"), modifierKind("Hide"), modifierKind("Place"),
                                           modifierKind("Colormodify")};
    if (std::find(std::begin(kInstant), std::end(kInstant), kind) != std::end(kInstant)) return 0;
    // A negative pDuration counts as 0, which the loop check then treats as taking no time.
    return std::max(0.0f, CXmlData::toFloat(modifier.value("pDuration")));
}

}  // namespace

ThemeLinter::ThemeLinter(std::string themeRoot) : root_(std::move(themeRoot)) {}
ThemeLinter::~ThemeLinter() = default;

void ThemeLinter::report(const Place& at, bool error, std::string message) {
    findings_.push_back({at.file, at.line, error, std::move(message)});
}

// The error_code overloads make a path that cannot be examined count as absent instead of
// throwing. Links are followed, so a link to a file is a file here.
bool ThemeLinter::exists(const std::string& relative, bool directory) const {
    std::error_code error;
    const fs::path path = fs::path(root_) / relative;
    return directory ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
}

// Joins name to base, which is itself relative to the root, and hands back the tidied path: base
// "a/b" with "../c.png" gives "a/c.png". The path is recorded in named_ even when nothing exists
// there; testing for that is left to the callers. On false the finding is already reported and
// relative is unchanged.
bool ThemeLinter::resolve(const std::string& base, const std::string& name, const Place& namedAt,
                          std::string& relative) {
    if (name.empty()) {
        report(namedAt, true, "empty file name");
        return false;
    }
    const fs::path joined = (fs::path(base) / name).lexically_normal();
    std::error_code error;
    // Two tests are needed. The normalised text catches a name that climbs out as written, and the
    // canonical paths catch a symbolic link inside the theme that points elsewhere.
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file is left for
    // the caller to report as missing.
    const fs::path canonicalRoot = fs::weakly_canonical(root_, error);
    const fs::path resolved = fs::weakly_canonical(fs::path(root_) / joined, error);
    const fs::path inside = resolved.lexically_relative(canonicalRoot);
    if (fs::path(name).is_absolute() || joined.empty() || *joined.begin() == ".." || error ||
        inside.empty() || *inside.begin() == "..") {
        report(namedAt, true, "path " + inQuotes(name) + " leads out of the theme directory");
        return false;
    }
    relative = joined.string();
    // "stars/" and "stars" must become one entry, because named_ and linted_ compare paths as
    // plain text.
    if (!relative.empty() && relative.back() == '/') relative.pop_back();
    named_.insert(relative);
    return true;
}

// Null means that the file could not be used and that the reason is already reported, so callers
// just return. A document with schema findings is still handed back, and its references are
// followed all the same. A missing file is reported at the place that named it, the other failures
// in the file itself.
template <typename Parser>
const LintDocument* ThemeLinter::readDocument(ThemeFileKind kind, const std::string& relative,
                                              const Place& namedAt) {
    std::error_code error;
    const fs::path path = fs::path(root_) / relative;
    if (!fs::is_regular_file(path, error)) {
        report(namedAt, true, "missing file " + inQuotes(relative));
        return nullptr;
    }
    // When the size cannot be read, file_size returns the largest value of its type, so that case
    // is refused here too.
    if (fs::file_size(path, error) > kMaxXmlBytes) {
        report({relative, 0}, true, "file larger than 16 MiB");
        return nullptr;
    }
    auto document = std::make_unique<LintDocument>();
    eng::RefPtr<Parser> parser(new Parser(false));
    parser->release();
    if (!document->load(*parser, path.string())) {
        report({relative, document->failureLine()}, true, document->failure());
        return nullptr;
    }
    checkAgainstSchema(kind, *document, [&](unsigned long line, bool isError, std::string message) {
        report({relative, line}, isError, std::move(message));
    });
    // documents_ owns the document through a pointer, so the address returned here stays valid
    // when later documents are added.
    documents_.push_back(std::move(document));
    return documents_.back().get();
}

// Looks at the header alone and decodes nothing. size may be null, and it is written only when the
// result is true.
bool ThemeLinter::lintPicture(const std::string& base, const std::string& name, const Place& namedAt,
                              Picture* size) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return false;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing picture " + inQuotes(relative));
        return false;
    }
    long long width = 0, height = 0;
    if (!pictureHeader((fs::path(root_) / relative).string(), width, height)) {
        report(namedAt, true, inQuotes(relative) + " is not a PNG or JPEG picture");
        return false;
    }
    // The side limits stand before the product, so both factors are bounded by the time they are
    // multiplied. Four bytes are counted per pixel: 1000x500 claims 2,000,000 bytes.
    if (width < 1 || height < 1 || width > eng::Image::kMaxSide || height > eng::Image::kMaxSide ||
        width * height * 4 > static_cast<long long>(eng::Image::kMaxDecodedBytes)) {
        report(namedAt, true,
               "picture " + inQuotes(relative) + " is " + std::to_string(width) + "x" +
                   std::to_string(height) + ", over the limit of " + std::to_string(eng::Image::kMaxSide) +
                   " pixels a side");
        return false;
    }
    if (size) *size = {width, height};
    return true;
}

// Makes three passes over the elements: forwards for each one's kind and owner, backwards for the
// durations, and forwards again for elements that stand where nothing reads them. Resolving and
// the test for existence come before the linted_ test, so each wrong reference gets its own
// finding while the contents are checked once.
void ThemeLinter::lintModifier(const std::string& base, const std::string& name, const Place& namedAt) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing modifier file " + inQuotes(relative));
        return;
    }
    if (!linted_.insert(relative).second) return;
    const LintDocument* document = readDocument<CModifierXml>(ThemeFileKind::Modifier, relative, namedAt);
    if (!document) return;
    const auto& elements = document->elements();
    const LintElement& root = elements.front();
    if (!themeNameEquals(root.name, "modify")) return;  // the schema check said so
    // The root's own type is never read: only its children move the sprite. A typed root is
    // legal but almost always meant as a loop or sequence that then plays once or not at all.
    if (const std::string& type = root.value("type"); !type.empty()) {
        report({relative, root.line}, false,
               "the root's type " + inQuotes(type) +
                   " is never read: put it on a child of a plain <modify> root");
    }
    // Durations bottom-up, the way the action builder composes them: children follow their
    // parent in document order, so a walk from the end meets every child before its parent.
    // A modifier's parent is the nearest enclosing modify, whatever elements stand between.
    constexpr double kForever = std::numeric_limits<double>::infinity();
    constexpr std::size_t kUnknown = kSpriteModifierTypeCount, kNone = LintElement::kNone;
    static const std::size_t kParallel = modifierKind("ParallelEntitymodify"),
                             kSequence = modifierKind("SequenceEntitymodify"),
                             kLoop = modifierKind("LoopEntitymodify"), kPath = modifierKind("Pathmodify"),
                             kColor = modifierKind("Colormodify");
    std::vector<std::size_t> kinds(elements.size(), kUnknown), owner(elements.size(), kNone);
    // Parents come before their children, so owner[e.parent] is already settled when it is copied.
    // A point wrapped in some other element inside a modify thus still gets that modify as its
    // owner.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const LintElement& e = elements[i];
        if (e.kind == ThemeElement::Modify)
            kinds[i] = themeNameIndex(szSpriteModifierType, kUnknown, e.value("type"));
        if (e.parent != kNone)
            owner[i] = elements[e.parent].kind == ThemeElement::Modify ? e.parent : owner[e.parent];
    }
    // For each modify, total is the sum of its parts' durations, which a sequence takes, and
    // longest their maximum, which a parallel takes. Parts of 1 and 2 give a sequence of 3 and a
    // parallel of 2.
    std::vector<double> duration(elements.size(), 0), longest(elements.size(), 0), total(elements.size(), 0);
    std::vector<std::size_t> firstPart(elements.size(), kNone), points(elements.size(), 0);
    // The test itself decrements i, so the body sees size - 1 down to 1 and the root at 0 is left
    // out. Points are counted in the same walk, since they too come after the modify that owns
    // them.
    for (std::size_t i = elements.size(); i-- > 1;) {
        const LintElement& e = elements[i];
        if (e.kind == ThemeElement::ModifyPoint && owner[i] != kNone) ++points[owner[i]];
        if (e.kind != ThemeElement::Modify) continue;
        const std::size_t kind = kinds[i];
        if (kind == kUnknown) {
            // A type that is set but unknown gets no finding at this point. Either way the element
            // is skipped and adds nothing to its parent.
            if (e.value("type").empty())
                report({relative, e.line}, true, "a modify without a type makes no action");
            continue;
        }
        if (kind == kSequence) {
            duration[i] = total[i];
        } else if (kind == kParallel) {
            duration[i] = longest[i];
        } else if (kind == kLoop) {
            // Infinity keeps a loop that is nested in another loop or in a sequence from looking
            // like a part without length.
            duration[i] = kForever;
            // A loop around a sequence of Show and Hide finds a duration of 0 and is reported.
            // With a further part of pDuration 2 the sequence lasts 2 and the loop passes.
            if (firstPart[i] != kNone && duration[firstPart[i]] == 0)
                report({relative, e.line}, false,
                       "the loop's body takes no time: it runs again every frame (give it a pDuration)");
        } else {
            duration[i] = leafDuration(e, kind);
            if (kind == kPath && points[i] == 0)
                report({relative, e.line}, false, "a Pathmodify without points makes no action");
        }
        // A colour modifier makes no action: a loop takes the next child.
        const std::size_t parent = owner[i];
        if (parent == kNone || kind == kColor) continue;
        total[parent] += duration[i];
        longest[parent] = std::max(longest[parent], duration[i]);
        // The walk runs backwards, so the assignment that stays comes from the first child in the
        // file, which is the one the loop check above reads.
        firstPart[parent] = i;
    }
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const LintElement& e = elements[i];
        // A point directly under the root is reported even when the root is typed Pathmodify,
        // because the root's type is not read.
        if (e.kind == ThemeElement::ModifyPoint &&
            (owner[i] == 0 || owner[i] == kNone || kinds[owner[i]] != kPath))
            report({relative, e.line}, false, "a point is read only inside a Pathmodify");
        // A modify after the root has ended belongs to nothing.
        if (e.kind == ThemeElement::Modify && owner[i] == kNone)
            report({relative, e.line}, true,
                   "a second top-level modify is lost: only the first modify is the root");
    }
}

// Returns the number of cells, or 0 when the grid is unusable and already reported. An uneven
// division is only a warning and the count is still returned: a picture 100 pixels wide cut into 3
// columns leaves 1 pixel over.
long long ThemeLinter::lintGrid(const Place& at, const LintElement& item, const Picture& picture) {
    const int columns = wholeValue(item, "col");
    const int rows = wholeValue(item, "row");
    if (columns < 1 || rows < 1) {
        report(at, true,
               "a grid of " + std::to_string(columns) + "x" + std::to_string(rows) + " cells has no frame");
        return 0;
    }
    // Widened before multiplying: 100000 by 100000 does not fit a 32-bit int.
    const long long cells = static_cast<long long>(columns) * rows;
    if (cells > kMaxGridCells) {
        report(at, true,
               "a grid of " + std::to_string(cells) + " cells is over the limit of " +
                   std::to_string(kMaxGridCells));
        return 0;
    }
    if (picture.width % columns != 0 || picture.height % rows != 0) {
        report(at, false,
               "the picture " + inQuotes(item.value("src")) + " is " + std::to_string(picture.width) + "x" +
                   std::to_string(picture.height) + ": it does not divide into " +
                   counted(columns, "column") + " and " + counted(rows, "row"));
    }
    return cells;
}

// Indexes count from 0, so a grid of 4 by 2 has 8 cells and a last index of 7; a lastIndex of 8
// gives the warning. A range with both values 0 is left unchecked. Callers pass only a cell count
// above 0, so a refused grid brings no second finding from here.
void ThemeLinter::lintFrameRange(const Place& at, const LintElement& item, long long cells) {
    const int first = wholeValue(item, "firstIndex");
    const int last = wholeValue(item, "lastIndex");
    if (first == 0 && last == 0) return;
    if (first > last) {
        report(at, true,
               "firstIndex " + std::to_string(first) + " is after lastIndex " + std::to_string(last) +
                   ": no frame");
    } else if (last >= cells) {
        report(at, false,
               "lastIndex " + std::to_string(last) + " is past the last of the " + counted(cells, "cell") +
                   ": the frames stop there");
    }
}

// Checks the directory's description file and follows what it names. Those names are relative to
// the sprite's own directory, so that directory becomes the base for its pictures and modifiers.
// The root's type decides which rules apply to the items, and the names of parts, missions and
// links are only collected here for lintNamesAcrossFiles.
void ThemeLinter::lintSpriteDirectory(const std::string& base, const std::string& name,
                                      const Place& namedAt) {
    std::string directory;
    if (!resolve(base, name, namedAt, directory)) return;
    if (!exists(directory, true)) {
        report(namedAt, true, "missing sprite directory " + inQuotes(directory));
        return;
    }
    const std::string file = (fs::path(directory) / kSpriteFile).string();
    named_.insert(file);
    if (!linted_.insert(file).second) return;
    const LintDocument* document = readDocument<CSpriteXml>(ThemeFileKind::Sprite, file, namedAt);
    if (!document) return;
    const auto& elements = document->elements();
    const LintElement& root = elements.front();
    if (root.kind != ThemeElement::SpriteRoot) return;
    const std::size_t type = themeEnumIndex(kThemeSpriteTypeEnum, root.value("type"));
    // An index past the table means that the value is no sprite type. senior and animated are then
    // both false, and res items are skipped, because their rules depend on the type.
    const bool known = type < std::size(kThemeSpriteTypes);
    const bool senior = known && kThemeSpriteTypes[type] == std::string_view("Senior");
    const bool animated = known && kThemeSpriteTypes[type] == std::string_view("Animated");
    if (!root.attribute("type"))
        report({file, root.line}, true, "no type: nothing is built (Static, Animated or Senior)");
    if (!root.value("modify").empty()) lintModifier(directory, root.value("modify"), {file, root.line});

    std::size_t items = 0;
    bool clickSeen = false;
    // Cells of the Animated sprite's grid, which its click animations play from.
    long long gridCells = 0;
    bool gridRead = false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const LintElement& e = elements[i];
        const Place at{file, e.line};
        switch (e.kind) {
            case ThemeElement::SpriteModify:
                if (!e.text.empty()) lintModifier(directory, e.text, at);
                break;
            case ThemeElement::ResourceItem: {
                if (!known) break;
                // For a Senior sprite the right side is not evaluated and items stays 0, which is
                // why the test after the loop has to leave Senior out.
                if (!senior && items++ > 0) {
                    report(at, false,
                           std::string("only the first res item of ") +
                               (animated ? "an Animated" : "a Static") + " sprite is used");
                    break;
                }
                const std::string& as = e.value("as");
                if (senior && themeEnumIndex(kThemePartKindEnum, as) == std::size(kThemePartKinds)) break;
                Picture picture;
                // Only these pictures are cut into a grid. A Battery part has its grid checked but
                // no frame range.
                const bool framed = animated || (senior && (as == "Animated" || as == "Battery"));
                if (!lintPicture(directory, e.value("src"), at, &picture)) break;
                if (framed) {
                    const long long cells = lintGrid(at, e, picture);
                    if (cells > 0 && as != "Battery") lintFrameRange(at, e, cells);
                    // gridRead is set even when the grid was refused and gridCells is 0. Click
                    // animations after it then stay quiet, as the grid's own error already says
                    // what is wrong.
                    if (animated) {
                        gridCells = cells;
                        gridRead = true;
                    }
                }
                if (senior) {
                    if (!e.value("modify").empty()) lintModifier(directory, e.value("modify"), at);
                    if (!e.value("name").empty()) partNames_.insert(e.value("name"));
                    const std::string& mission = e.value("mission");
                    if (!mission.empty() && (as.empty() || as == "Animated")) {
                        // An item with a one-letter part name, "a=SHOW", has 6 characters and so
                        // just passes.
                        if (mission.size() <= kMinMissionLength)
                            report(at, false,
                                   "a mission of 5 characters or fewer never makes the part touchable");
                        // A mission is a comma-separated list of part=action:
                        // "star=SHOW,moon=HIDE" yields the targets star and moon. An item without
                        // "=" has an empty right side, matches no action and is reported.
                        for (std::string_view item : CModifierXml::splitNonEmpty(mission, ',')) {
                            const std::vector<std::string_view> sides =
                                CModifierXml::splitNonEmpty(item, '=');
                            const std::string_view left = sides.empty() ? std::string_view() : sides[0];
                            const std::string_view right = sides.size() < 2 ? std::string_view() : sides[1];
                            // GOTO stands where a part's name would, so such an item is accepted
                            // whatever follows and adds no target to look up.
                            if (left == "GOTO") continue;
                            constexpr std::string_view kActions[] = {"SHOW", "HIDE", "RANDOM"};
                            if (std::find(std::begin(kActions), std::end(kActions), right) ==
                                std::end(kActions)) {
                                const std::string_view near = nearestName(right, kActions);
                                report(at, true,
                                       "mission " + inQuotes(item) +
                                           " does nothing: the action is SHOW, HIDE or RANDOM" +
                                           (near.empty() ? "" : " (did you mean " + inQuotes(near) + "?)"));
                            } else {
                                missionTargets_.emplace_back(at, std::string(left));
                            }
                        }
                    }
                }
                break;
            }
            case ThemeElement::Click:
                // clickSeen limits this to one warning per sprite file, however many click
                // elements it has.
                if (senior && !clickSeen)
                    report(at, false,
                           "a Senior sprite takes no click items: its parts' missions answer taps");
                clickSeen = true;
                break;
            case ThemeElement::ClickItem: {
                if (senior) break;
                const std::string& clickType = e.value("type");
                if (!e.value("link").empty()) linkTargets_.emplace_back(at, e.value("link"));
                // For "both" this test and the next apply in turn: src must name a usable modifier
                // file, and the frame range must suit the sprite's grid.
                if (clickType == "modify" || clickType == "both") lintModifier(directory, e.value("src"), at);
                if (clickType == "animation" || clickType == "both") {
                    if (!animated || !gridRead) {
                        report(at, true, "a click animation needs an Animated sprite's grid picture");
                    } else if (gridCells > 0) {
                        lintFrameRange(at, e, gridCells);
                    }
                }
                break;
            }
            default:
                break;
        }
    }
    if (known && items == 0 && !senior) report({file, root.line}, true, "no res item: nothing is built");
}

// The file is read twice. The property list loader gives the values, while the SAX reader gives
// the line of each top key and tells a file that is not well-formed XML from one that parses but
// holds no dictionary.
void ThemeLinter::lintPlist(const std::string& base, const std::string& name, const Place& namedAt) {
    std::string relative;
    if (!resolve(base, name, namedAt, relative)) return;
    if (!exists(relative, false)) {
        report(namedAt, true, "missing particle file " + inQuotes(relative));
        return;
    }
    if (!linted_.insert(relative).second) return;
    const std::string path = (fs::path(root_) / relative).string();
    eng::RefPtr<eng::Dictionary> plist(eng::PropertyList::dictionaryWithContentsOfFile(path));
    PlistKeyLines keys;
    eng::SAXParser reader(&keys);
    // The delegate asks the reader for its current line during parsing, so this pointer must be
    // set before parseFile is called.
    keys.parser = &reader;
    const bool wellFormed = reader.parseFile(path);
    if (!plist) {
        report({relative, wellFormed ? 1 : reader.errorLine()}, true,
               wellFormed ? "unreadable particle file: not a property list of a dictionary"
                          : "cannot parse: " + reader.errorText());
        return;
    }
    // The names are gathered only as candidates for a suggestion; whether a key is known is
    // decided by findThemeAttribute.
    std::vector<std::string_view> known;
    for (const ThemeAttributeSpec& key : themeAttributes(ThemeElement::ParticleDefinitionKeys))
        known.push_back(key.name);
    for (const auto& [key, line] : keys.keys) {
        if (findThemeAttribute(ThemeElement::ParticleDefinitionKeys, key)) continue;
        const std::string_view near = nearestName(key, known);
        report(
            {relative, line}, false,
            "unknown key " + inQuotes(key) + (near.empty() ? "" : " (did you mean " + inQuotes(near) + "?)"));
    }
    // A picture beside the file is only needed when none is embedded.
    if (plist->stringForKey("textureImageData").empty()) {
        const std::string texture = plist->stringForKey("textureFileName");
        if (texture.empty()) {
            report({relative, 0}, true, "no textureFileName and no embedded picture");
        } else {
            // The picture is looked for beside the particle file: for "particles/fire.plist" the
            // base is "particles".
            lintPicture(fs::path(relative).parent_path().string(), texture, {relative, 0}, nullptr);
        }
    }
}

// The caller has already resolved the directory and found it. Whether there is a particle element,
// and whether any item gives it a size, is gathered over the whole document and judged only
// afterwards, since the elements may come in any order. When there is no particle, the missing
// size is not reported as well.
void ThemeLinter::lintEffectDirectory(const std::string& directory, const Place& namedAt) {
    const std::string file = (fs::path(directory) / kEffectFile).string();
    named_.insert(file);
    if (!linted_.insert(file).second) return;
    const LintDocument* document = readDocument<CEffectXml>(ThemeFileKind::Effect, file, namedAt);
    if (!document) return;
    const LintElement& root = document->elements().front();
    bool particle = false, sized = false;
    for (const LintElement& e : document->elements()) {
        const Place at{file, e.line};
        if (e.kind == ThemeElement::Particle) {
            particle = true;
            lintPicture(directory, e.value("src"), at, nullptr);
            if (CXmlData::toFloat(e.value("width")) <= 0)
                report(at, false,
                       "the particle has no width: the scale items multiply it, so particles have size 0");
        }
        const std::string& type = e.value("type");
        if ((e.kind == ThemeElement::InitializerItem && themeNameEquals(type, "ScaleParticleInitializer")) ||
            (e.kind == ThemeElement::ParticleModifierItem && themeNameEquals(type, "ScaleParticlemodify")))
            sized = true;
    }
    if (!particle) {
        report({file, root.line}, true, "no particle element: the effect has no picture and is left out");
    } else if (!sized) {
        report({file, root.line}, false,
               "the particles have no size: without a ScaleParticleInitializer (or ScaleParticlemodify) they "
               "start at size 0 and never show");
    }
}

void ThemeLinter::lintEffectSource(const std::string& base, const std::string& name, const Place& namedAt) {
    // As the builder decides: a name holding ".plist" is a particle definition file.
    if (name.find(".plist") != std::string::npos) {
        lintPlist(base, name, namedAt);
        return;
    }
    std::string directory;
    if (!resolve(base, name, namedAt, directory)) return;
    if (!exists(directory, true)) {
        report(namedAt, true, "missing effect directory " + inQuotes(directory));
        return;
    }
    lintEffectDirectory(directory, namedAt);
}

// Either way a name with a slash brings a finding: a missing file is an error, one that is there
// only a warning.
void ThemeLinter::lintFontName(const std::string& base, const std::string& name, const Place& at) {
    // A name with a "/" is a font file of the theme, used only when it is there.
    if (name.find('/') == std::string::npos) return;
    std::string relative;
    if (!resolve(base, name, at, relative)) return;
    if (!exists(relative, false)) {
        report(at, true, "missing font file " + inQuotes(relative) + ": the default face draws the text");
        return;
    }
    report(at, false, "fontname " + inQuotes(name) + " is a font file: a theme names a font by its family");
}

// file is the locker document and base the directory its names are relative to: empty for the
// theme itself, "diy/templates/one/resource" for a sub-theme. The result is false only when the
// document could not be used; findings inside it do not change the result.
bool ThemeLinter::lintLocker(const std::string& file, const std::string& base) {
    const LintDocument* document = readDocument<CLockerXml>(ThemeFileKind::Locker, file, {file, 0});
    if (!document) return false;
    const auto& elements = document->elements();
    // The names of this document with the line of their first use. Duplicates are judged within
    // one locker file, while decorationNames_ gathers names from all of them for the link check.
    std::map<std::string, unsigned long> names;
    for (const LintElement& e : elements) {
        const Place at{file, e.line};
        const std::string& src = e.value("src");
        switch (e.kind) {
            case ThemeElement::LockerRoot:
                for (const char* size : {"width", "height"}) {
                    if (!e.attribute(size)) {
                        report(at, true,
                               std::string("the root has no ") + size +
                                   ": the design size is what every size of the theme is fitted by");
                    }
                }
                break;
            case ThemeElement::Background:
                // A cycling background's modifier counts only when it names an XML file.
                if (const std::string& modify = e.value("modify"); modify.find(".xml") != std::string::npos) {
                    lintModifier(base, modify, at);
                } else if (!modify.empty()) {
                    report(at, false,
                           "modify " + inQuotes(modify) + " is not read: it must name an .xml file");
                }
                break;
            case ThemeElement::BackgroundImage:
                lintPicture(base, src, at, nullptr);
                break;
            case ThemeElement::BackgroundSprite:
                // The directory is not followed in this case, so unless something else names its
                // files, lintUnused lists them too.
                if (e.value("fitHeight").empty()) {
                    report(at, false, "fitHeight is empty: the item is not built");
                } else {
                    lintSpriteDirectory(base, src, at);
                }
                break;
            case ThemeElement::BackgroundVideo: {
                std::string relative;
                // Only the presence of the video is tested; its contents are not read.
                if (resolve(base, src, at, relative) && !exists(relative, false))
                    report(at, true, "missing video " + inQuotes(relative));
                break;
            }
            case ThemeElement::EffectItem:
            case ThemeElement::DecorationEffect:
                lintEffectSource(base, src, at);
                if (src.find(".plist") == std::string::npos) {
                    for (const char* plistOnly : {"x", "y", "scale", "positionType", "globalEffect"}) {
                        if (e.attribute(plistOnly)) {
                            report(at, false,
                                   std::string(plistOnly) +
                                       " is read only for a .plist effect: an effect directory "
                                       "takes its own from eff.xml");
                        }
                    }
                }
                break;
            case ThemeElement::DecorationSprite: {
                if (const std::string& name = e.value("name"); !name.empty()) {
                    decorationNames_.insert(name);
                    // emplace keeps the first entry, so a third use of a name also points to the
                    // first line and not to the second.
                    auto [first, inserted] = names.emplace(name, e.line);
                    if (!inserted) {
                        report(at, false,
                               "duplicate decoration name " + inQuotes(name) + " (first on line " +
                                   std::to_string(first->second) + "); the later one replaces it");
                    }
                }
                // The ripple needs no directory: it shows the background through the water.
                if (e.value("globalEffect") != "Ripple") lintSpriteDirectory(base, src, at);
                break;
            }
            case ThemeElement::DecorationText:
                // Legal, but most likely a misspelt style: the label shows plain text.
                if (!src.empty() && CEffectAdapter::analysisLabelType(src) == kPlainText)
                    report(at, false,
                           "text style " + inQuotes(src) + " names no style: the text is shown plain");
                lintFontName(base, e.value("fontname"), at);
                break;
            default:
                break;
        }
    }
    return true;
}

// Each sub-theme is a directory of its own below one of the kinds, with its own locker document.
// It goes through the same lintLocker as the theme, so its parts, decorations and file names end
// up in the same shared sets.
void ThemeLinter::lintDiySubThemes() {
    for (const char* kind : kDiyKinds) {
        std::error_code error;
        // A theme need not have every kind of sub-theme, so an absent directory is skipped without
        // a finding.
        if (!fs::is_directory(fs::path(root_) / kind, error)) continue;
        std::vector<std::string> subThemes;
        for (fs::directory_iterator it(fs::path(root_) / kind, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code kindError;
            // Links are passed over, so only real directories count as sub-themes.
            if (it->is_directory(kindError) && !it->is_symlink(kindError))
                subThemes.push_back(it->path().filename().string());
        }
        // The order of a directory listing is unspecified. Sorting fixes the order of reading, and
        // with it the place at which a problem in a file shared by several sub-themes is reported.
        std::sort(subThemes.begin(), subThemes.end());
        for (const std::string& name : subThemes) {
            const std::string resource = std::string(kind) + "/" + name + "/resource";
            std::string file;
            // resolve also puts the locker file into named_, which keeps lintUnused from reporting
            // it.
            if (!resolve(std::string(kind) + "/" + name, kDiyLockerFile, {std::string(kind) + "/" + name, 0},
                         file))
                continue;
            if (!exists(file, false)) {
                report({std::string(kind) + "/" + name, 0}, false,
                       "a DIY sub-theme without resource/locker.xml is skipped");
                continue;
            }
            lintLocker(file, resource);
        }
    }
}

// A mission or link may name something that is declared in a file read later, so the check waits
// until the sets are full. The names are pooled over the whole theme: a part of one sprite
// satisfies a mission written in another.
void ThemeLinter::lintNamesAcrossFiles() {
    const auto check = [this](const std::vector<std::pair<Place, std::string>>& uses,
                              const std::set<std::string>& names, const char* what, const char* named) {
        // These views point into the set, which must not change while they are in use.
        const std::vector<std::string_view> candidates(names.begin(), names.end());
        for (const auto& [at, name] : uses) {
            if (names.count(name)) continue;
            const std::string_view near = nearestName(name, candidates);
            report(at, false,
                   std::string("the ") + what + " names " + inQuotes(name) + ", which no " + named +
                       " is called" + (near.empty() ? "" : " (did you mean " + inQuotes(near) + "?)"));
        }
    };
    check(missionTargets_, partNames_, "mission", "composite part");
    check(linkTargets_, decorationNames_, "link", "decoration sprite");
}

// Pictures and description files that nothing names: usually a typo in a name elsewhere.
void ThemeLinter::lintUnused() {
    std::error_code error;
    std::vector<std::string> unused;
    for (fs::recursive_directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // Written relative to the root as resolve records its names, because the two are compared
        // as text.
        const std::string relative = fs::path(it->path()).lexically_relative(root_).string();
        const bool themeFile = endsWith(relative, ".png") || endsWith(relative, ".jpg") ||
                               endsWith(relative, ".jpeg") || endsWith(relative, ".xml") ||
                               endsWith(relative, ".plist");
        // The main locker file is read directly and not through resolve, so it is missing from
        // named_ and needs its own exception.
        if (themeFile && relative != kLockerFile && !named_.count(relative)) unused.push_back(relative);
    }
    std::sort(unused.begin(), unused.end());
    for (const std::string& file : unused) {
        // An XML file whose root is no theme element is no theme file at all.
        class RootName : public eng::SAXDelegate {
          public:
            std::string name;
            void startElement(std::string_view element, const Attributes&) override {
                // Only the first element sets the name; the ones nested in it leave it alone.
                if (name.empty()) name = element;
            }
            void endElement(std::string_view) override {}
            void textHandler(std::string_view) override {}
        } root;
        std::error_code sizeError;
        if (endsWith(file, ".xml") && fs::file_size(fs::path(root_) / file, sizeError) <= kMaxXmlBytes) {
            eng::SAXParser reader(&root);
            // The result of the parse is not needed: the root's name is known from the first
            // element, even when the file breaks off later.
            reader.parseFile((fs::path(root_) / file).string());
            // A file in which no element was found counts as known, so it is reported as unused
            // and not as an unknown kind with an empty name.
            bool kindKnown = root.name.empty();
            for (const ThemeFileKindSpec& kind : kThemeFileKinds)
                kindKnown = kindKnown || themeNameEquals(themeElementSpec(kind.root).name, root.name);
            if (!kindKnown) {
                report({file, 0}, false,
                       "unknown file kind: its root " + inQuotes(root.name) + " is no theme file's");
                continue;
            }
        }
        report({file, 0}, false, "unused file: nothing in the theme names it");
    }
}

// The steps build on each other. lintLocker and lintDiySubThemes fill the collected names and
// named_, the name check needs both to have run, and lintUnused needs every reference recorded.
// When the main document cannot be used, just the findings made up to then are sorted and
// returned.
std::vector<LintFinding> ThemeLinter::run() {
    findings_.clear();
    named_.clear();
    linted_.clear();
    // Without a readable theme file nothing is named, and every file would look unused.
    if (lintLocker(kLockerFile, "")) {
        lintDiySubThemes();
        lintNamesAcrossFiles();
        lintUnused();
    }
    sortLintFindings(findings_);
    return findings_;
}

}  // namespace themecore
