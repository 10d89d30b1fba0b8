// Text decorations meet the label subsystem here, and only here. The label factory fills
// createDecorationLabel (resource path, style from "src", the label, its animation started)
// and registerQuelmText (the live-label registry under "myText"); until it does, a factory put
// in with setDecorationLabelFactory makes the label and the last label registered is kept here.
#include "core/scene/COrinSence.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

namespace {

COrinSence::DecorationLabelFactory& labelFactory() {
    static COrinSence::DecorationLabelFactory factory;
    return factory;
}

eng::RefPtr<eng::Node>& quelmText() {
    static eng::RefPtr<eng::Node> label;
    return label;
}

}  // namespace

void COrinSence::setDecorationLabelFactory(DecorationLabelFactory factory) {
    labelFactory() = std::move(factory);
}

eng::Node* COrinSence::createDecorationLabel(const DecorationText& text) {
    if (labelFactory()) return labelFactory()(text);
    ENG_LOG_DEBUG("COrinSence", "no label factory: text '%s' in style '%s' left out", text.content.c_str(),
                  text.src.c_str());
    return nullptr;
}

void COrinSence::registerQuelmText(eng::Node* label) {
    quelmText() = label;
}

eng::Node* COrinSence::getQuelmText() {
    return quelmText().get();
}
