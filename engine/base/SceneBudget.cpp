/*
 * Keeps a running total per resource for the theme build on the current thread and refuses
 * requests that exceed what is left. The outermost Scope creates the budget and publishes it in a
 * thread-local pointer that the static functions read; while it is null they let everything
 * through uncounted. A cost can be taken up front through spend, or recorded through count and
 * checked with hasRoom and overspent.
 */
#include "engine/base/SceneBudget.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

namespace {

constexpr const char* kTag = "SceneBudget";
// Bytes of a name quoted in a refusal: a theme may name things with megabytes.
constexpr int kMaxQuotedName = 200;
constexpr std::size_t kMebibyte = std::size_t{1} << 20;

thread_local SceneBudget* t_current = nullptr;

const char* unitOf(SceneBudget::Resource resource) {
    switch (resource) {
        case SceneBudget::Resource::TextureBytes:
            return "bytes of textures";
        case SceneBudget::Resource::Particles:
            return "particles";
        case SceneBudget::Resource::GridCells:
            return "grid cells";
        case SceneBudget::Resource::GridEffects:
            return "grid effects";
        case SceneBudget::Resource::GridEffectCells:
            return "grid effect cells";
        case SceneBudget::Resource::PathPoints:
            return "path points";
        case SceneBudget::Resource::Nodes:
            return "nodes";
        case SceneBudget::Resource::Actions:
            return "actions";
        case SceneBudget::Resource::TextBytes:
            return "bytes of text";
    }
    return "";
}

std::size_t index(SceneBudget::Resource resource) {
    return static_cast<std::size_t>(resource);
}

}  // namespace

SceneBudget* SceneBudget::current() {
    return t_current;
}

// count can push the total past the limit, so this stops at 0 instead of wrapping the unsigned
// difference.
std::size_t SceneBudget::left(Resource resource) const {
    const std::size_t used = spent(resource);
    return used < limit(resource) ? limit(resource) - used : 0;
}

void SceneBudget::logRefusal(Resource resource, std::size_t amount, std::string_view what) const {
    // The name is a view that may lack a terminator, so %.*s is given its length, which must be an
    // int.
    const int shown = static_cast<int>(std::min<std::size_t>(what.size(), kMaxQuotedName));
    const char* more = what.size() > kMaxQuotedName ? "..." : "";
    // Large amounts of texture bytes read better in MiB.
    if (resource == Resource::TextureBytes && amount >= kMebibyte) {
        ENG_LOG_ERROR(kTag,
                      "#### Error : %.*s%s refused: it needs %.1f MiB of textures and the theme has %.1f MiB "
                      "left of its %zu MiB",
                      shown, what.data(), more, double(amount) / kMebibyte,
                      double(left(resource)) / kMebibyte, limit(resource) / kMebibyte);
        return;
    }
    ENG_LOG_ERROR(kTag, "#### Error : %.*s%s refused: it needs %zu %s and the theme has %zu left of its %zu",
                  shown, what.data(), more, amount, unitOf(resource), left(resource), limit(resource));
}

bool SceneBudget::spend(Resource resource, std::size_t amount, std::string_view what) {
    SceneBudget* budget = t_current;
    if (!budget) return true;
    // Compared with what is left rather than by adding to the total, which could overflow. With 14
    // of 16 grid effects spent, a request for 3 is refused and the total stays 14.
    if (amount > budget->left(resource)) {
        budget->logRefusal(resource, amount, what);
        return false;
    }
    budget->spent_[index(resource)] += amount;
    return true;
}

void SceneBudget::count(Resource resource, std::size_t amount) {
    if (SceneBudget* budget = t_current) budget->spent_[index(resource)] += amount;
}

void SceneBudget::refund(Resource resource, std::size_t amount) {
    if (SceneBudget* budget = t_current) {
        std::size_t& used = budget->spent_[index(resource)];
        // Clamped so that refunding more than was counted leaves 0.
        used -= std::min(used, amount);
    }
}

bool SceneBudget::hasRoom(Resource resource, std::string_view what) {
    SceneBudget* budget = t_current;
    if (!budget || budget->left(resource) > 0) return true;
    budget->logRefusal(resource, 1, what);
    return false;
}

bool SceneBudget::overspent(Resource resource, std::string_view what) {
    SceneBudget* budget = t_current;
    // Exactly at the limit still passes here, unlike in hasRoom: with 8192 nodes counted, hasRoom
    // refuses another part while this returns false.
    if (!budget || budget->spent(resource) <= limit(resource)) return false;
    ENG_LOG_ERROR(kTag, "#### Error : %.*s refused: the theme's %zu %s are spent",
                  static_cast<int>(std::min<std::size_t>(what.size(), kMaxQuotedName)), what.data(),
                  limit(resource), unitOf(resource));
    return true;
}

bool SceneBudget::spendTextureOnce(const std::string& key, std::size_t bytes, std::string_view what) {
    SceneBudget* budget = t_current;
    if (!budget || budget->spentTextureKeys_.count(key)) return true;
    if (!spend(Resource::TextureBytes, bytes, what)) return false;
    // The key is stored only after the bytes are taken, so a refused texture is weighed again at
    // its next request.
    budget->spentTextureKeys_.insert(key);
    return true;
}

SceneBudget::Scope::Scope() {
    // A nested scope leaves own_ null, so its destructor does not end the outer build.
    if (t_current) return;
    own_ = new SceneBudget();
    t_current = own_;
}

SceneBudget::Scope::~Scope() {
    if (!own_) return;
    t_current = nullptr;
    delete own_;
}

SceneBudget::Pause::Pause() : paused_(t_current) {
    t_current = nullptr;
}

SceneBudget::Pause::~Pause() {
    // Putting back the saved pointer lets pauses nest: an inner one saves and restores null, and
    // the outermost brings the budget back.
    t_current = paused_;
}

}  // namespace eng
