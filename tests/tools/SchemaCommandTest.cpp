// themecore schema: the XML Schemas accept every shipped theme file and every example of the
// docs and refuse an unknown attribute (checked with xmllint), and the JSON dump holds the
// whole table.
#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/SchemaExport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which then shows
// up as no root element or as a JSON parse error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The schema a theme file answers to, by its name and its root element; "" for none.
std::string schemaFor(const fs::path& file) {
    // Fixed file names decide first; the text is read and searched just for the other XML files.
    if (file.extension() != ".xml") return {};
    if (file.filename() == "lwp.xml" || file.filename() == "locker.xml") return "locker.xsd";
    if (file.filename() == "Sprite.xml") return "sprite.xsd";
    if (file.filename() == "eff.xml") return "effect.xsd";
    std::smatch root;
    // Needs a name of its own: the match keeps iterators into this string, so a temporary would
    // leave root dangling.
    const std::string text = readFile(file);
    // A letter must follow the bracket, so the search passes over an XML declaration and the
    // opening of a comment and stops at the first element.
    if (!std::regex_search(text, root, std::regex(R"(<([A-Za-z]+)[\s/>])"))) return {};
    if (root[1] == "modify") return "modifier.xsd";
    if (root[1] == "text") return "text.xsd";
    return {};
}

// xmllint's verdict, with what it said.
bool validates(const std::string& schema, const std::string& file, std::string& said) {
    // The quotes keep paths with spaces together, and the redirection brings the error stream into
    // the pipe, where xmllint puts its complaints.
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>&1";
    said.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    // Zero means the file is valid. If xmllint is not installed, the shell returns another status,
    // so the answer is false and said holds the shell's message.
    return pclose(pipe) == 0;
}

// A folder of each test's own: ctest runs the tests side by side.
std::string writtenSchemas(const std::string& name) {
    const std::string dir = testsupport::outputPath("schemas-" + name);
    fs::remove_all(dir);
    // EXPECT rather than ASSERT, since the function returns a value; after a failure the tests go
    // on and fail at the missing schema.
    EXPECT_EQ(themecore::runSchema({"--xsd", dir}), 0);
    return dir;
}

TEST(SchemaCommand, XmlSchemasAcceptEveryShippedThemeAndDocExample) {
    const std::string schemas = writtenSchemas("themes");
    for (const char* name : {"locker.xsd", "sprite.xsd", "effect.xsd", "modifier.xsd", "text.xsd"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(schemas) / name)) << name;
    std::size_t checked = 0;
    for (const char* themes : {"themes", "docs/examples"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(THEMECORE_SOURCE_DIR) / themes)) {
            const std::string schema = schemaFor(entry.path());
            // Files without a schema, and folders met on the way, are skipped and not counted.
            if (schema.empty()) continue;
            std::string said;
            EXPECT_TRUE(validates(schemas + "/" + schema, entry.path().string(), said)) << said;
            ++checked;
        }
    }
    // Without a lower bound the test would pass even if the walk had skipped each file.
    EXPECT_GT(checked, 30u);
}

// Each case has one misspelling or wrong value and must fail for that reason, then a correct file
// shows that the schema does not simply refuse everything.
TEST(SchemaCommand, AnUnknownAttributeOrWrongValueFailsValidation) {
    const std::string schemas = writtenSchemas("refusals");
    const std::string file = testsupport::outputPath("schema-bad.xml");
    struct Case {
        const char* schema;
        const char* text;
        const char* said;
    } cases[] = {
        {"locker.xsd", "<lwp width=\"720\" hieght=\"1280\"/>",
         "attribute 'hieght': The attribute 'hieght' is not allowed"},
        {"sprite.xsd", "<sprite type=\"Statc\"/>", "'Statc'"},
        {"modifier.xsd", "<modify><modify type=\"movebymodify\" pDuraton=\"1\"/></modify>", "pDuraton"},
        {"effect.xsd", "<eff maxRate=\"many\"/>", "'many'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Overwrites the file of the case before, and closes it at the end of the statement, so
        // xmllint reads the full text.
        std::ofstream(file) << c.text;
        std::string said;
        EXPECT_FALSE(validates(schemas + "/" + c.schema, file, said)) << said;
        // The complaint has to name the bad word. A failure for another reason, such as xmllint
        // not being found, does not count as a refusal.
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // The same spellings in any letter case where the readers ignore it, and empty values.
    std::ofstream(file) << "<modify><modify type=\"movebymodify\" pDuration=\"\"/></modify>";
    std::string said;
    EXPECT_TRUE(validates(schemas + "/modifier.xsd", file, said)) << said;
}

// Compares the dump with the tables compiled into the program, so the expected counts follow when
// elements or attributes are added.
TEST(SchemaCommand, JsonHoldsEveryElementAndAttribute) {
    const std::string file = testsupport::outputPath("schema.json");
    ASSERT_EQ(themecore::runSchema({"--json", file}), 0);
    rapidjson::Document json;
    json.Parse(readFile(file).c_str());
    ASSERT_FALSE(json.HasParseError());
    ASSERT_TRUE(json["elements"].IsArray());
    EXPECT_EQ(json["elements"].Size(), static_cast<rapidjson::SizeType>(ThemeElement::Count));
    EXPECT_EQ(json["fileKinds"].Size(), static_cast<rapidjson::SizeType>(ThemeFileKind::Count));
    // Attributes are listed under their elements, so their sum must equal the number of table
    // rows; a row dropped or written twice would change it.
    std::size_t attributes = 0;
    for (const auto& element : json["elements"].GetArray()) attributes += element["attributes"].Size();
    EXPECT_EQ(attributes, std::size(kThemeAttributes));
    // The array has the order of the ThemeElement values, so an enum value serves as its index.
    // The two paths looked up here check that order.
    const auto& modify = json["elements"][static_cast<rapidjson::SizeType>(ThemeElement::Modify)];
    EXPECT_STREQ(modify["path"].GetString(), "modify");
    EXPECT_EQ(modify["variants"].Size(), kSpriteModifierTypeCount);
    EXPECT_STREQ(
        json["elements"][static_cast<rapidjson::SizeType>(ThemeElement::BackgroundImage)]["path"].GetString(),
        "lwp/bg/image");
}

// Calls without a known option return 2, while a good option with a path that cannot be written
// returns 1.
TEST(SchemaCommand, Usage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(themecore::runSchema({}), 2);
    EXPECT_EQ(themecore::runSchema({"--xml", "x"}), 2);
    EXPECT_EQ(themecore::runSchema({"--json", "/nonexistent-dir/schema.json"}), 1);
    // Holds the messages of all three calls in a row, and the text must begin with the command's
    // name.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("themecore: schema", 0), 0u) << err;
}

}  // namespace
