#pragma once
// Style names to label styles, and text sizes for the screen. Stateless: every operation is
// class-level. The name tables are searched in order, a name matching an entry when it is a
// case-insensitive prefix of it; the seven description paths come first, then the fourteen
// style names.
#include "engine/base/Geometry.h"

#include <cstddef>
#include <string>

class CEffectAdapter {
  public:
    static constexpr std::size_t kNameEntrySize = 260;
    static constexpr std::size_t kOriginalCount = 7;
    static constexpr std::size_t kEffectCount = 14;

    // 14 (plain text) for an empty name or one that matches no entry.
    static int analysisLabelType(const std::string& name);
    // A size designed for 720 × 1280, scaled by the larger of the two axis ratios.
    static float AnalysisFontsize(float size);
    // (0, 0) when the text fits on one line in 70 % of the visible width, else (that width, 0).
    static eng::Size AnalysisDimensions(const std::string& text, const std::string& fontName, float fontSize);

    // The name tables, as the factory matches them.
    static const char* originalName(std::size_t index);
    static const char* effectName(std::size_t index);
};
