// Text decorations meet the label subsystem here, and only here: the label factory makes the
// label of the item's style, and once the builder has placed it, it is started and registered
// as "myText" in the live-label registry. A factory put in with setDecorationLabelFactory (tests)
// makes the labels instead, and the last of those registered is kept here.
#include "core/scene/COrinSence.h"
#include "core/text/CFontChange.h"
#include "core/text/CLabelBase.h"
#include "core/text/CQuelmTextMgr.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace {

COrinSence::DecorationLabelFactory& labelFactory() {
    static COrinSence::DecorationLabelFactory factory;
    return factory;
}

// Never destroyed: layers held by other statics are destroyed at exit and look here.
eng::RefPtr<eng::Node>& quelmText() {
    static auto* label = new eng::RefPtr<eng::Node>();
    return *label;
}

}  // namespace

void COrinSence::setDecorationLabelFactory(DecorationLabelFactory factory) {
    labelFactory() = std::move(factory);
}

eng::Node* COrinSence::createDecorationLabel(const DecorationText& text) {
    if (labelFactory()) return labelFactory()(text);
    eng::Node* label = CFontChange::createDecorationLabel(text.resourcePath, text.src, text.content,
                                                          text.fontName, text.fontSize);
    if (!label)
        ENG_LOG_DEBUG("COrinSence", "no label for text '%s' in style '%s'", text.content.c_str(),
                      text.src.c_str());
    return label;
}

void COrinSence::registerQuelmText(eng::Node* label) {
    if (auto* textLabel = dynamic_cast<CLabelBase*>(label)) {
        // Started only now that it stands at its place, which is its resting position.
        quelmText() = nullptr;
        CFontChange::startAndRegister(textLabel);
        return;
    }
    quelmText() = label;
}

eng::Node* COrinSence::getQuelmText() {
    if (quelmText()) return quelmText().get();
    return CQuelmTextMgr::getInstance()->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
}

void COrinSence::releaseQuelmTextOfThisLayer() {
    const auto ofThisLayer = [this](eng::Node* label) {
        for (eng::Node* node = label; node; node = node->getParent())
            if (node == this) return true;
        // Built but never placed on the layer.
        return m_pDecorations && m_pDecorations->containsObject(label);
    };
    // A label of a scene that is gone can never be shown again: the next font change makes a
    // new one on the wallpaper layer instead of editing the dead one.
    if (quelmText() && ofThisLayer(quelmText().get())) quelmText() = nullptr;
    CQuelmTextMgr* registry = CQuelmTextMgr::getInstance();
    CLabelBase* label = registry->getQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
    if (label && ofThisLayer(label)) registry->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
}
