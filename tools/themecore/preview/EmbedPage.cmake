# Writes OUTPUT, a C++ source holding PAGE_DIR/index.html with preview.css and preview.js put
# in place of their markers, as bytes: the page the preview program serves.
file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/preview.css style)
file(READ ${PAGE_DIR}/preview.js script)
string(REPLACE "/*@preview.css@*/" "${style}" page "${page}")
string(REPLACE "/*@preview.js@*/" "${script}" page "${page}")
file(WRITE ${OUTPUT}.page "${page}")
file(READ ${OUTPUT}.page hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Made by EmbedPage.cmake from tools/themecore/preview/page; not edited by hand.\n"
     "#include \"tools/themecore/preview/PreviewPage.h\"\n\n"
     "namespace themecore {\n\nnamespace {\nconst unsigned char kPage[] = {${bytes}};\n}  // namespace\n\n"
     "std::string_view previewPage() {\n"
     "    return {reinterpret_cast<const char*>(kPage), ${size}};\n}\n\n}  // namespace themecore\n")
