#include "tools/themecore/NameSuggestion.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace themecore {

namespace {

char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && folded(a[n]) == folded(b[n])) ++n;
    return n;
}

// A slip changes a few letters (a third of the shorter name), or only the ending of a name
// whose first three quarters stand (decorations for decorate).
std::size_t allowedEdits(std::string_view a, std::string_view b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    constexpr std::size_t kSlipShare = 3;
    constexpr std::size_t kMostSlips = 3;
    if (4 * commonPrefix(a, b) >= 3 * shorter) return std::max(a.size(), b.size());
    return std::clamp<std::size_t>(shorter / kSlipShare, 1, kMostSlips);
}

// Edits between a and b (optimal string alignment), or limit + 1 once it is sure to pass
// limit; names far apart in length are never compared letter by letter.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (gap > limit) return limit + 1;
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        std::size_t rowBest = current[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
            rowBest = std::min(rowBest, current[j]);
        }
        if (rowBest > limit) return limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (folded(a[i]) != folded(b[i])) return false;
    return true;
}

}  // namespace

std::string_view nearestName(std::string_view name, std::span<const std::string_view> candidates) {
    for (std::string_view candidate : candidates)
        if (!candidate.empty() && sameIgnoringCase(name, candidate)) return candidate;
    std::string_view best;
    std::size_t bestDistance = 0;
    for (std::string_view candidate : candidates) {
        if (candidate.empty()) continue;
        const std::size_t limit = allowedEdits(name, candidate);
        const std::size_t distance = editDistance(name, candidate, limit);
        if (distance <= limit && (best.empty() || distance < bestDistance)) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace themecore
