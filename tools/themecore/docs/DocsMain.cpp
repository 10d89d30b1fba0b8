// themecore-docs SOURCE_ROOT FILE.md...: makes the generated sections of each Markdown file anew
// (DocsSections.h) and writes the file back when they changed. Exit 1 when a file cannot be
// read, written or generated.
#include "tools/themecore/DocsSections.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: themecore-docs SOURCE_ROOT FILE.md...\n");
        return 2;
    }
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string out, why;
        if (!in || !themecore::regenerateDocSections(text.str(), argv[1], out, why)) {
            std::fprintf(stderr, "themecore-docs: %s: %s\n", argv[i],
                         in ? why.c_str() : "cannot read the file");
            status = 1;
            continue;
        }
        if (out == text.str()) continue;
        std::ofstream(argv[i], std::ios::binary | std::ios::trunc) << out;
        std::printf("themecore-docs: wrote %s\n", argv[i]);
    }
    return status;
}
