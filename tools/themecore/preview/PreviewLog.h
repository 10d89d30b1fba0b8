#pragma once
// The preview's own lines about what it refused (a bad request, a touch that does not fit):
// each kind once, so that a page gone wrong cannot flood the terminal.
#include <string>

namespace themecore {

// "themecore: preview: LINE" on stderr the first time `kind` is met; later ones are counted only.
void logOnce(const std::string& kind, const std::string& line);
// How often `kind` was met.
unsigned long timesLogged(const std::string& kind);

}  // namespace themecore
