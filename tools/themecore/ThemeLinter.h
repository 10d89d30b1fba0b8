#pragma once
// Checks a theme directory without rendering it. Every file the theme names is read by the
// theme's own parser and checked against the schema (LintSchemaCheck); the walk then follows
// what the values name — pictures, sprite and effect directories, modifier and particle
// files, DIY sub-themes — and looks for what an author cannot see: grids that do not fit their
// picture, particles without a size, loops whose body takes no time, missions and links that
// name nothing. Each problem is a finding at the line of its element, in the file relative to
// the theme root. Errors are what would be refused or left out of the scene; warnings are
// legal but suspect. No function of lint calls itself: its files are flat lists of elements,
// so no nesting costs it stack.
#include "core/theme/ThemeSchemaTable.h"
#include "tools/themecore/LintFinding.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace themecore {

class LintDocument;
struct LintElement;

class ThemeLinter {
  public:
    explicit ThemeLinter(std::string themeRoot);
    ~ThemeLinter();
    // Files in name order; within a file errors before warnings, each in line order.
    std::vector<LintFinding> run();

  private:
    struct Place {
        std::string file;
        unsigned long line;
    };
    struct Picture {
        long long width = 0;
        long long height = 0;
    };

    void report(const Place& at, bool error, std::string message);
    // name relative to base (a directory inside the theme); false after an error line when it
    // is empty, absolute or leads out of the theme root, also through a symbolic link.
    bool resolve(const std::string& base, const std::string& name, const Place& namedAt,
                 std::string& relative);
    bool exists(const std::string& relative, bool directory) const;
    // The file read and checked against the schema; nullptr after an error line.
    template <typename Parser>
    const LintDocument* readDocument(ThemeFileKind kind, const std::string& relative, const Place& namedAt);

    // False when the theme file itself cannot be read.
    bool lintLocker(const std::string& file, const std::string& base);
    void lintDiySubThemes();
    bool lintPicture(const std::string& base, const std::string& name, const Place& namedAt, Picture* size);
    void lintSpriteDirectory(const std::string& base, const std::string& name, const Place& namedAt);
    void lintEffectSource(const std::string& base, const std::string& name, const Place& namedAt);
    void lintEffectDirectory(const std::string& directory, const Place& namedAt);
    void lintPlist(const std::string& base, const std::string& name, const Place& namedAt);
    void lintModifier(const std::string& base, const std::string& name, const Place& namedAt);
    // The cells of the grid an item cuts its picture into, 0 when it makes no frame.
    long long lintGrid(const Place& at, const LintElement& item, const Picture& picture);
    // The frames an item plays (firstIndex to lastIndex) out of a grid of that many cells.
    void lintFrameRange(const Place& at, const LintElement& item, long long cells);
    void lintFontName(const std::string& base, const std::string& name, const Place& at);
    void lintNamesAcrossFiles();
    void lintUnused();

    std::string root_;
    std::vector<LintFinding> findings_;
    std::vector<std::unique_ptr<LintDocument>> documents_;
    std::set<std::string> named_;
    // Read once however often named: a directory or file already linted is not linted again.
    std::set<std::string> linted_;
    // Names that missions and click links refer to, and where they are used.
    std::set<std::string> partNames_;
    std::set<std::string> decorationNames_;
    std::vector<std::pair<Place, std::string>> missionTargets_;
    std::vector<std::pair<Place, std::string>> linkTargets_;
};

}  // namespace themecore
