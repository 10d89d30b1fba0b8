/*
 * Turns a style number into a configured label: a maker table picks the class, and a parallel row
 * gives the style number, mask picture and tick interval to apply to it. Before making the label,
 * createLabel puts the resource directory on the engine's search paths, so that mask names can be
 * found there, and scales the font size and wrap width. The caller still has to place and start
 * the result.
 */
#include "core/text/CLabelFactory.h"

#include "core/text/CAlphaTransform.h"
#include "core/text/CColorChangeLabel.h"
#include "core/text/CDoubleSidedFlow.h"
#include "core/text/CEffectAdapter.h"
#include "core/text/CFadeChangeLabel.h"
#include "core/text/CLeftFlowLabel.h"
#include "core/text/CMaskMoveup.h"
#include "core/text/CPinkTransform.h"
#include "core/text/CPositionChangeLabel.h"
#include "core/text/CRainbowRotation.h"
#include "core/text/CRightFlowLabel.h"
#include "core/text/CRotateChangeLabel.h"
#include "core/text/CScaleChangeLabel.h"

#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace {

// Indexed directly by style number, so the order has to follow LabelType, as does kMakers below.
// An empty mask means none is set, and an interval of 0 leaves the label's own in place.
constexpr CLabelFactory::Row kRows[] = {
    {kLabelColorChange, "lwp/colorchange.png", 0.8f},
    {kLabelLeftColorFlowChange, "lwp/leftcolorflowchange.png", 0.05f},
    {kLabelRightColorFlowChange, "lwp/rightcolorflowchange.png", 0.05f},
    {kLabelPositionChange, "", 0.8f},
    {kLabelFadeChange, "", 0.08f},
    {kLabelRotateChange, "", 0.8f},
    {kLabelScaleChange, "", 0.8f},
    {kLabelColorLeftFlow, "lwp/colorleftflow.png", 0.05f},
    {kLabelColorRightFlow, "lwp/colorrightflow.png", 0.05f},
    {kLabelDoubleSideFlow, "lwp/doublesideflow.png", 0.05f},
    {kLabelOpacityMask, "lwp/opacitymask.png", 0.06f},
    {kLabelColorMask, "lwp/colormask.png", 0.1f},
    {kLabelPinkTransform, "lwp/pinktransform.png", 0.2f},
    {kLabelRainbowRotation, "lwp/rainbowrotation.png", 0.2f},
    {kLabelPlainText, "", 0},
};

// Wraps each class's create in one signature returning the base pointer, so that they all fit one
// table of function pointers.
template <typename Label>
CLabelBase* make(const char* text, bool touchable, const char* fontName, float size,
                 const eng::Size& dimensions, eng::TextHAlignment alignment) {
    return Label::create(text, touchable, fontName, size, dimensions, alignment);
}

}  // namespace

CLabelFactory* CLabelFactory::shareLabelFactory() {
    // Kept for the life of the process.
    static CLabelFactory* factory = new CLabelFactory();
    return factory;
}

// A null path keeps the previous one; an empty string clears it, and createLabel then adds no
// search path.
void CLabelFactory::setResourcePath(const char* path) {
    if (path) resourcePath = path;
}

// Numbers outside the table get the plain text row, whereas createLabel returns nullptr for them
// and maskPictures an empty list.
const CLabelFactory::Row& CLabelFactory::row(int type) {
    return kRows[type >= 0 && type <= kLabelPlainText ? type : kLabelPlainText];
}

std::vector<const char*> CLabelFactory::maskPictures(int type) {
    if (type < 0 || type > kLabelPlainText) return {};
    // The scale style shows its text through an inner colour-change label with a mask of its own.
    if (type == kLabelScaleChange) return {CScaleChangeLabel::kInnerMask};
    const char* mask = kRows[type].mask;
    if (!*mask) return {};
    return {mask};
}

CLabelBase* CLabelFactory::createLabel(int type, const char* text, bool touchable,
                                       eng::TextHAlignment alignment, const char* fontName, float fontSize) {
    if (!text || !fontName) return nullptr;
    if (type < 0 || type > kLabelPlainText) return nullptr;
    if (!resourcePath.empty()) {
        // Once: every label of every font change would otherwise lengthen the list for good.
        eng::FileUtils& files = eng::FileUtils::getInstance();
        // Compared in normalized form, so another spelling of a directory already listed is not
        // added again.
        const std::string normalized = eng::FileUtils::normalizePath(resourcePath);
        const auto& paths = files.getSearchPaths();
        if (std::find(paths.begin(), paths.end(), normalized) == paths.end())
            files.addSearchPath(resourcePath);
    }
    // The size is scaled first because the wrap width is measured at the scaled size.
    const float size = CEffectAdapter::AnalysisFontsize(fontSize);
    const eng::Size d = CEffectAdapter::AnalysisDimensions(text, fontName, size);

    using Maker =
        CLabelBase* (*)(const char*, bool, const char*, float, const eng::Size&, eng::TextHAlignment);
    // Some styles share a class and differ only in their row: 1 and 7 both make a CLeftFlowLabel,
    // each with its own mask.
    static constexpr Maker kMakers[] = {
        make<CColorChangeLabel>,    make<CLeftFlowLabel>,   make<CRightFlowLabel>,
        make<CPositionChangeLabel>, make<CFadeChangeLabel>, make<CRotateChangeLabel>,
        make<CScaleChangeLabel>,    make<CLeftFlowLabel>,   make<CRightFlowLabel>,
        make<CDoubleSidedFlow>,     make<CAlphaTransform>,  make<CMaskMoveup>,
        make<CPinkTransform>,       make<CRainbowRotation>, make<CColorChangeLabel>,
    };
    CLabelBase* label = kMakers[type](text, touchable, fontName, size, d, alignment);
    if (!label) return nullptr;
    const Row& r = kRows[type];
    // A shared class cannot tell which of its styles was asked for, so the number is set from the
    // row. changeFontInfo compares it to decide whether a label can be updated in place.
    if (label->getLabelType() != r.labelType) label->setLabelType(r.labelType);
    // A mask that fails to load does not fail the label: the result is not checked, and the label
    // is returned all the same.
    if (*r.mask) label->setMask(r.mask);
    if (r.interval > 0) label->setAnimationInterval(r.interval);
    return label;
}
