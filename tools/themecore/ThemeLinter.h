#pragma once
// Checks a theme directory without rendering it: every file the theme names is read and
// parsed the way the scene builder would read it, and each problem becomes a finding with the
// file (relative to the theme root) and line that names it. Errors are what would be refused
// or left out of the scene (a missing or unparsable file, a path leading out of the theme, an
// unknown type, a bad number, a picture over the size limit); warnings are legal but suspect
// (duplicate decoration names, files nothing names).
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace themecore {

struct LintFinding {
    std::string file;
    unsigned long line = 0;  // 0: the file as a whole
    bool error = true;
    std::string message;
};

class ThemeLinter {
  public:
    explicit ThemeLinter(std::string themeRoot);
    ~ThemeLinter();
    // Findings in the order the files are met, each file's in line order.
    std::vector<LintFinding> run();

    struct Element;

  private:
    struct Place {
        std::string file;
        unsigned long line;
    };
    const Element* readXml(const std::string& relative, const Place& namedAt);
    bool resolve(const std::string& base, const std::string& name, const Place& namedAt,
                 std::string& relative);
    bool exists(const std::string& relative, bool directory) const;
    void report(const Place& at, bool error, std::string message);
    void checkNumbers(const Element& element, const std::string& file, const std::set<std::string>& numeric,
                      bool everyAttribute);

    // False when the theme file itself cannot be read.
    bool lintLocker();
    void lintPicture(const std::string& base, const std::string& name, const Place& namedAt);
    void lintSpriteDirectory(const std::string& base, const std::string& name, const Place& namedAt);
    void lintEffect(const std::string& base, const std::string& name, const Place& namedAt);
    void lintPlist(const std::string& base, const std::string& name, const Place& namedAt);
    void lintModifier(const std::string& base, const std::string& name, const Place& namedAt);
    void lintModifierElement(const Element& element, const std::string& file);
    void lintUnused();

    std::string root_;
    std::vector<LintFinding> findings_;
    std::vector<std::unique_ptr<Element>> documents_;
    std::set<std::string> named_;
};

}  // namespace themecore
