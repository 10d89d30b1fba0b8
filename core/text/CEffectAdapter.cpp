#include "core/text/CEffectAdapter.h"

#include "core/services/Layout.h"
#include "core/text/CLabelBase.h"

#include "engine/Director.h"
#include "engine/platform/Fonts.h"

#include <cctype>
#include <cstring>

namespace {

// Fixed-size entries, as the tables have always been laid out.
char szEffectOriginal[CEffectAdapter::kOriginalCount][CEffectAdapter::kNameEntrySize] = {
    "decoration/text/colorChange.xml",          "decoration/text/leftColorFlowChange.xml",
    "decoration/text/rightColorFlowChange.xml", "decoration/text/positionChange.xml",
    "decoration/text/fadeChange.xml",           "decoration/text/rotateChange.xml",
    "decoration/text/scaleChange.xml",
};

// The position in this table is the type number returned, so entries must stay in step with the
// label type constants: "doublesideflow" is 9 and "opacitymask" is 10.
char szEffect[CEffectAdapter::kEffectCount][CEffectAdapter::kNameEntrySize] = {
    "colorchange",  "leftcolorflowchange", "rightcolorflowchange", "positionchange",  "fadechange",
    "rotatechange", "scalechange",         "colorleftflow",        "colorrightflow",  "doublesideflow",
    "opacitymask",  "colormask",           "pinktransform",        "rainbowrotation",
};

// The types of the description paths, in table order.
constexpr int kOriginalTypes[CEffectAdapter::kOriginalCount] = {
    kLabelColorChange, kLabelLeftColorFlowChange, kLabelRightColorFlowChange, kLabelPositionChange,
    kLabelFadeChange,  kLabelRotateChange,        kLabelScaleChange,
};

// Share of the visible width that one line may fill before the text is wrapped.
constexpr double kWrapFraction = 0.7;

// name equals the first strlen(name) characters of entry, ignoring ASCII case.
bool isPrefixIgnoringCase(const std::string& name, const char* entry) {
    const std::size_t length = std::strlen(entry);
    // A longer name cannot be a prefix, and turning it away keeps the loop inside the entry.
    if (name.size() > length) return false;
    // The casts matter for bytes above 127: a negative char passed to tolower is undefined
    // behaviour.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

}  // namespace

int CEffectAdapter::analysisLabelType(const std::string& name) {
    // An empty name is a prefix of everything and would match the first path, so it is answered
    // before the search.
    if (name.empty()) return kLabelPlainText;
    // The index is shared with kOriginalTypes, so both tables need the same order.
    // "decoration/text/r" stops at the right colour flow, which comes before the rotate entry.
    for (std::size_t i = 0; i < kOriginalCount; ++i)
        if (isPrefixIgnoringCase(name, szEffectOriginal[i])) return kOriginalTypes[i];
    // A short name takes the earliest match: "color" gives 0, while "ColorL" gets as far as
    // "colorleftflow" and gives 7.
    for (std::size_t i = 0; i < kEffectCount; ++i)
        if (isPrefixIgnoringCase(name, szEffect[i])) return static_cast<int>(i);
    return kLabelPlainText;
}

float CEffectAdapter::AnalysisFontsize(float size) {
    return size * scale720And1280R();
}

eng::Size CEffectAdapter::AnalysisDimensions(const std::string& text, const std::string& fontName,
                                             float fontSize) {
    const double visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    const auto wrapWidth = static_cast<float>(kWrapFraction * visibleWidth);
    // No wrap width goes into the definition, so the measured width is that of the unwrapped text.
    eng::TextDefinition definition;
    definition.text = text;
    definition.fontName = fontName;
    definition.fontSize = fontSize;
    definition.hAlignment = eng::TextHAlignment::Left;
    eng::Size natural;
    // An unmeasurable text (no face) is treated as one that fits.
    if (!eng::Fonts::getInstance().measureText(definition, natural)) return eng::Size{};
    // On a screen 1000 wide the limit is 700: a text 650 wide gives (0, 0), one 800 wide gives
    // (700, 0).
    if (wrapWidth >= natural.width) return eng::Size{};
    return eng::Size{wrapWidth, 0};
}

const char* CEffectAdapter::originalName(std::size_t index) {
    return index < kOriginalCount ? szEffectOriginal[index] : nullptr;
}

const char* CEffectAdapter::effectName(std::size_t index) {
    return index < kEffectCount ? szEffect[index] : nullptr;
}
