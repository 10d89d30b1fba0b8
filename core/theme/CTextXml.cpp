/*
 * Loads a text description in two phases. While parsing, loadSectionData sends each element to its
 * section's loader, which stores the root's attributes in the parser and one record per action in
 * the parser's dictionary. Afterwards getTextInfo looks those records up again, converts their
 * text to numbers and checks the durations. It therefore has to run after the parse; the loaders
 * themselves check no values.
 */
#include "core/theme/CTextXml.h"

#include "core/theme/CColorActionInfo.h"
#include "core/theme/CColorFlowActionInfo.h"
#include "core/theme/CFadeActionInfo.h"
#include "core/theme/CPositionActionInfo.h"
#include "core/theme/CRotationActionInfo.h"
#include "core/theme/CScaleActionInfo.h"
#include "core/theme/CWaveActionInfo.h"
#include "core/theme/ThemeTables.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kTag = "theme";

// The values serve both as indexes into the section table and as offsets from
// ThemeElement::TextRoot, so a new action needs the same position in all three.
enum TextSection : std::size_t {
    kText = 0,
    kColorAction,
    kPositionAction,
    kScaleAction,
    kRotationAction,
    kFadeAction,
    kWaveAction,
    kColorFlowAction,
};

// How many times an action's duration must fit into the file's maximum duration.
constexpr float kColorSpans = 1.0f;
// With a maximum of 10, a position action may last at most 5.
constexpr float kPositionSpans = 2.0f;
// With a maximum of 10, a scale or rotation action may last at most 2.5.
constexpr float kScaleSpans = 4.0f;
constexpr float kRotationSpans = 4.0f;
constexpr float kFadeSpans = 1.0f;
constexpr float kWaveSpans = 1.0f;

}  // namespace

CTextXml::CTextXml(bool diy) : CSectionXml(diy, szTextTag, kTextTagCount) {}

void CTextXml::loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) {
    switch (section) {
        case kText:
            loadTextTagData(name, attributes);
            break;
        case kColorAction:
            loadColorActionTagData(name, attributes);
            break;
        case kPositionAction:
            loadPositionActionTagData(name, attributes);
            break;
        case kScaleAction:
            loadScaleActionTagData(name, attributes);
            break;
        case kRotationAction:
            loadRotationActionTagData(name, attributes);
            break;
        case kFadeAction:
            loadFadeActionTagData(name, attributes);
            break;
        case kWaveAction:
            loadWaveActionTagData(name, attributes);
            break;
        case kColorFlowAction:
            loadColorFlowActionTagData(name, attributes);
            break;
        default:
            loadOtherTagData(name, attributes);
            break;
    }
}

// The definition can stay in this source file because the loaders below are what instantiate it,
// one record type each.
template <typename T>
void CTextXml::loadActionTagData(std::size_t section, std::string_view name, const Attributes& attributes) {
    // Elements inside an action element are not part of the vocabulary.
    static_assert(static_cast<std::size_t>(ThemeElement::ColorFlowAction) -
                      static_cast<std::size_t>(ThemeElement::TextRoot) ==
                  kColorFlowAction);
    // For kPositionAction, which is 2, this gives the second element after TextRoot. The assertion
    // above compares only the distance between the two ends, so the elements between them must be
    // kept in section order by hand.
    const auto element =
        static_cast<ThemeElement>(static_cast<std::size_t>(ThemeElement::TextRoot) + section);
    // A repeated action element of the same spelling replaces the earlier record, so the last one
    // in the file counts.
    if (themeNameEquals(name, sectionName(section))) createSectionRecord<T>(element, name, attributes);
}

void CTextXml::loadTextTagData(std::string_view name, const Attributes& attributes) {
    // Other elements met before the first action also reach this loader, and their attributes must
    // not end up among the root's.
    if (themeNameEquals(name, sectionName(kText)))
        loadRootAttributes(ThemeElement::TextRoot, name, attributes);
}

void CTextXml::loadColorActionTagData(std::string_view name, const Attributes& attributes) {
    // The type and the index must belong to the same action: the index selects the name to match
    // and the schema element, the type the record that is created.
    loadActionTagData<CColorActionInfo>(kColorAction, name, attributes);
}

void CTextXml::loadPositionActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CPositionActionInfo>(kPositionAction, name, attributes);
}

void CTextXml::loadScaleActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CScaleActionInfo>(kScaleAction, name, attributes);
}

void CTextXml::loadRotationActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CRotationActionInfo>(kRotationAction, name, attributes);
}

void CTextXml::loadFadeActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CFadeActionInfo>(kFadeAction, name, attributes);
}

void CTextXml::loadWaveActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CWaveActionInfo>(kWaveAction, name, attributes);
}

void CTextXml::loadColorFlowActionTagData(std::string_view name, const Attributes& attributes) {
    loadActionTagData<CColorFlowActionInfo>(kColorFlowAction, name, attributes);
}

const CXmlData* CTextXml::actionRecord(std::size_t section) const {
    // Root attributes live in the same dictionary, but getObject yields none for a plain string,
    // so a root attribute named like an action is not taken for its record.
    return getObject(sectionName(section));
}

bool CTextXml::getTextInfo(TextInfo& info) const {
    // Tested first so that this failure is logged; the flag test below also returns false, but
    // silently.
    if (!isElementSeen()) {
        ENG_LOG_ERROR(kTag, "##### parser text xml failed");
        return false;
    }
    // An absent, non-numeric or negative flag reads 0, so "-1" is turned down by the test below
    // just like "0".
    info.nFlag = getUIntAttribute(attr::Text("flag"));
    // An absent maximum reads 0; every action checked against it then fails if its duration is
    // positive.
    info.fMaxDuration = getFloatAttribute(attr::Text("maxDuration"));
    if (info.nFlag == 0) return false;
    const float maxDuration = info.fMaxDuration;
    // An absent action counts as success and keeps the chain going. With a maximum of 10 and a
    // fade of 12, the first four actions are filled in, the fade fails, and wave and colour flow
    // are not read.
    return getColorActionInfo(info.colorAction, maxDuration) &&
           getPositionActionInfo(info.positionAction, maxDuration) &&
           getScaleActionInfo(info.scaleAction, maxDuration) &&
           getRotationActionInfo(info.rotationAction, maxDuration) &&
           getFadeActionInfo(info.fadeAction, maxDuration) &&
           getWaveActionInfo(info.waveAction, maxDuration) && getColorFlowActionInfo(info.colorFlowAction);
}

bool CTextXml::getColorActionInfo(ColorAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kColorAction);
    // An absent element differs from one without a duration: the latter reads 0, passes the check
    // when the maximum is not negative, and overwrites the structure.
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::ColorAction("duration"));
    if (kColorSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : ColorAction's fDuration > fMaxDuration");
        return false;
    }
    action.nNum = record->getIntAttribute(attr::ColorAction("num"));
    // The colour is handed on as text; its format is not checked here.
    action.strColor = record->getAttributeText(attr::ColorAction("color"));
    return true;
}

bool CTextXml::getPositionActionInfo(PositionAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kPositionAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::PositionAction("duration"));
    // A duration of 6 against a maximum of 10 fails, because 2 * 6 is 12; exactly 5 passes.
    if (kPositionSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : PositionAction's fDuration *2 > fMaxDuration");
        return false;
    }
    // Offsets are whole numbers and may be negative: "-30" reads -30, and "12.5" reads 12.
    action.nMoveByX = record->getIntAttribute(attr::PositionAction("moveByX"));
    action.nMoveByY = record->getIntAttribute(attr::PositionAction("moveByY"));
    return true;
}

bool CTextXml::getScaleActionInfo(ScaleAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kScaleAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::ScaleAction("duration"));
    // A huge duration, clamped by toFloat to the largest float, becomes infinite when multiplied
    // by 4 and so still fails.
    if (kScaleSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : ScaleAction's fDuration * 4 > fMaxDuration");
        return false;
    }
    // Without the attribute this is 0, not 1, because absent numbers read 0.
    action.fScaleTo = record->getFloatAttribute(attr::ScaleAction("scaleTo"));
    return true;
}

bool CTextXml::getRotationActionInfo(RotationAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kRotationAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::RotationAction("duration"));
    if (kRotationSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : RotationAction's fDuration * 4 > fMaxDuration");
        return false;
    }
    // The fraction is dropped, so "45.7" reads 45.
    action.nRotateBy = record->getIntAttribute(attr::RotationAction("rotateBy"));
    return true;
}

bool CTextXml::getFadeActionInfo(FadeAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kFadeAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::FadeAction("duration"));
    if (kFadeSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : FadeAction's fDuration > fMaxDuration");
        return false;
    }
    // The duration is the one fade attribute passed on.
    return true;
}

bool CTextXml::getWaveActionInfo(WaveAction& action, float maxDuration) const {
    const CXmlData* record = actionRecord(kWaveAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::WaveAction("duration"));
    if (kWaveSpans * action.fDuration > maxDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : WaveAction's fDuration > fMaxDuration");
        return false;
    }
    // Reached only after the duration has passed, so on failure the count and amplitude keep the
    // caller's values.
    action.nNum = record->getIntAttribute(attr::WaveAction("num"));
    action.fAmplitude = record->getFloatAttribute(attr::WaveAction("amplitude"));
    return true;
}

bool CTextXml::getColorFlowActionInfo(ColorFlowAction& action) const {
    const CXmlData* record = actionRecord(kColorFlowAction);
    if (!record) return true;
    action.fDuration = record->getFloatAttribute(attr::ColorFlowAction("duration"));
    // The file's maximum plays no part here, so 30 passes even when the maximum is 10. "0.001"
    // just passes, while a missing duration reads 0 and fails, unlike in the other actions.
    if (action.fDuration < kMinColorFlowDuration) {
        ENG_LOG_ERROR(kTag, "#### Error : ColorFlowAction's fDuration < 0.001");
        return false;
    }
    action.nFlag = record->getIntAttribute(attr::ColorFlowAction("flag"));
    action.nNum = record->getIntAttribute(attr::ColorFlowAction("num"));
    action.strColor = record->getAttributeText(attr::ColorFlowAction("color"));
    action.nFlowWidth = record->getIntAttribute(attr::ColorFlowAction("flowWidth"));
    return true;
}
