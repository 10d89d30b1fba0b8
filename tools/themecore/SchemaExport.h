#pragma once
// The theme schema (core/theme/ThemeSchema.h) written out for editors and for the authoring
// reference: an XML Schema per file kind, a JSON dump of the whole table, and the reference
// section of docs/theme-authoring.md. XML Schema says less than lint: element names in their
// documented spelling only, items under their documented name, every attribute an element
// may have whatever its type — lint is the authority beyond that.
#include "core/theme/ThemeSchema.h"

#include <string>
#include <utility>
#include <vector>

namespace themecore {

// Where an element stands, by element names from its file's root ("lwp/bg/image"); a modifier
// is "modify" at any depth.
std::string themeElementPath(ThemeElement element);

// (file name, text) of each XML Schema: locker.xsd, sprite.xsd, effect.xsd, modifier.xsd, text.xsd.
std::vector<std::pair<std::string, std::string>> themeSchemaXsds();
// The whole table as JSON: file kinds, elements with their attributes and variants.
std::string themeSchemaJson();
// The reference in Markdown: every element, attribute, type, range, default and meaning.
std::string themeSchemaReference();

}  // namespace themecore
