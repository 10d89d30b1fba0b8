#pragma once
// What one theme may spend. Themes come from third parties: whatever a theme's files say, the
// scene built from them holds at most these amounts, so a frame's work and the process's memory
// stay bounded (docs/resource-budgets.md gives each number with its reason, and the memory
// target they add up to). The limits the decoders and builders apply to one item are named
// here beside the per-scene budgets that one theme build shares out among all its parts.
//
// A Scope spans one theme build (COrinSence::buildThemeLayer opens it). Inside it, what the
// builders make is spent from the budget: a part that would pass a budget is refused, with an
// error line naming it, and the rest of the theme is built with what is left. Outside a Scope
// (a single particle file shown by the tool, pictures loaded by a test) nothing is counted and
// only the per-item limits hold. Render thread only, like every build.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace eng {

class SceneBudget {
  public:
    // --- Limits of one item ----------------------------------------------------------------
    // A picture's side and its decoded size (RGBA): what a phone's GPU takes as one texture.
    static constexpr int kMaxPictureSide = 8192;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;
    // Scans of a progressive JPEG: encoders write about ten; each one makes the decoder pass
    // over every coefficient of the picture again.
    static constexpr int kMaxJpegScans = 100;
    // Cells of one grid picture cut into frames (sprites, click animations, battery gauges).
    static constexpr long long kMaxGridCellsPerPicture = 4096;
    // Cells per side of one grid or tile effect's mesh.
    static constexpr int kMaxGridEffectSide = 256;
    // Rounds a loop ends in one frame (RepeatForever).
    static constexpr unsigned long long kMaxLoopRoundsPerFrame = 2;

    // --- Budgets of one scene --------------------------------------------------------------
    enum class Resource {
        TextureBytes,     // GL storage of every texture the build makes or takes from the cache
        Particles,        // particle capacity summed over every particle system
        GridCells,        // frames cut from grid pictures, battery gauges included
        GridEffects,      // grid and tile effects (each may capture the window while it runs)
        GridEffectCells,  // cells of the meshes of those effects
        PathPoints,       // points of every path
        Nodes,            // scene nodes made
        Actions,          // engine actions made
        TextBytes,        // bytes of the texts of text decorations
    };
    static constexpr std::size_t kResourceCount = 9;

    static constexpr std::size_t kTextureBytes = std::size_t{384} << 20;
    static constexpr std::size_t kParticles = 65536;
    static constexpr std::size_t kGridCells = 65536;
    static constexpr std::size_t kGridEffects = 16;
    static constexpr std::size_t kGridEffectCells = 65536;
    static constexpr std::size_t kPathPoints = 8192;
    static constexpr std::size_t kNodes = 8192;
    static constexpr std::size_t kActions = 32768;
    static constexpr std::size_t kTextBytes = 16384;

    static constexpr std::size_t limit(Resource resource) {
        constexpr std::array<std::size_t, kResourceCount> kLimits = {
            kTextureBytes, kParticles, kGridCells, kGridEffects, kGridEffectCells,
            kPathPoints,   kNodes,     kActions,   kTextBytes};
        return kLimits[static_cast<std::size_t>(resource)];
    }

    // --- Spending (render thread) ----------------------------------------------------------
    // The budget of the build running now, or nullptr outside one.
    static SceneBudget* current();
    // Takes amount for what (a file, an item) when it fits in what is left: true, also outside
    // a build. False: nothing is taken and an error line says what was refused and why.
    static bool spend(Resource resource, std::size_t amount, std::string_view what);
    // Counts what was made where it is made (nodes, actions), refusing nothing: the builders
    // ask hasRoom before they build the next part.
    static void count(Resource resource, std::size_t amount = 1);
    // Gives back what a refused part had counted (it was made and let go again).
    static void refund(Resource resource, std::size_t amount);
    // Whether anything is left of a counted budget (true outside a build); false with an error
    // line refusing what.
    static bool hasRoom(Resource resource, std::string_view what);
    // Whether more has been counted than the budget allows (false outside a build); true with an
    // error line refusing what.
    static bool overspent(Resource resource, std::string_view what);
    // Spends the bytes of a cached texture once per build, however often the build asks for it
    // by key: the same picture shown twice is one texture.
    static bool spendTextureOnce(const std::string& key, std::size_t bytes, std::string_view what);

    std::size_t spent(Resource resource) const { return spent_[static_cast<std::size_t>(resource)]; }
    std::size_t left(Resource resource) const;

    // One theme build; scopes opened inside it share its budget.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        SceneBudget* own_ = nullptr;
    };

    // What is made while one lives is not the theme's (the lock screen's own controls): nothing
    // is counted or refused, whatever the theme spent.
    class Pause {
      public:
        Pause();
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

      private:
        SceneBudget* paused_;
    };

  private:
    SceneBudget() = default;
    void logRefusal(Resource resource, std::size_t amount, std::string_view what) const;

    std::array<std::size_t, kResourceCount> spent_{};
    std::unordered_set<std::string> spentTextureKeys_;
};

}  // namespace eng
