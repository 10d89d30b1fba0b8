#pragma once
// "Did you mean" for lint: the candidate a misspelt name most likely stands for. The same
// letters in another case come first; otherwise the candidate fewest edits away (insertions,
// deletions, substitutions, swaps of neighbours; letter case ignored), if it is close enough
// to be a slip: a third of the shorter name's letters (one to three), or any ending after
// three quarters of the shorter name.
#include <span>
#include <string_view>

namespace themecore {

// "" when no candidate is close enough.
std::string_view nearestName(std::string_view name, std::span<const std::string_view> candidates);

}  // namespace themecore
