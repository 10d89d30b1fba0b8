#pragma once
// Reads a text description file: the root "text" element's "flag" and "maxDuration" go into
// this record, and each action element ("colorAction", "positionAction", ...) becomes one
// action record. getTextInfo then fills a TextInfo, checking every action's duration against
// the file's maximum; a file that fails a check, or whose "flag" is 0, yields no TextInfo.
#include "core/theme/CSectionXml.h"
#include "core/theme/TextInfo.h"

#include <cstddef>
#include <string_view>

class CTextXml : public CSectionXml {
  public:
    explicit CTextXml(bool diy = false);

    // --- readers ---
    // Reads the actions in order colour, position, scale, rotation, fade, wave, colour flow and
    // stops at the first that fails; members read before the failure stay written.
    bool getTextInfo(TextInfo& info) const;
    // Each reader leaves its structure as it is and succeeds when its element is absent. When
    // present, the duration is stored first and then checked against maxDuration.
    bool getColorActionInfo(ColorAction& action, float maxDuration) const;
    bool getPositionActionInfo(PositionAction& action, float maxDuration) const;
    bool getScaleActionInfo(ScaleAction& action, float maxDuration) const;
    bool getRotationActionInfo(RotationAction& action, float maxDuration) const;
    bool getFadeActionInfo(FadeAction& action, float maxDuration) const;
    bool getWaveActionInfo(WaveAction& action, float maxDuration) const;
    // Checked against a small minimum duration instead of the maximum.
    bool getColorFlowActionInfo(ColorFlowAction& action) const;

    // Shortest colour flow step, in seconds, that a file may ask for.
    static constexpr float kMinColorFlowDuration = 0.001f;

    // --- loaders ---
    void loadTextTagData(std::string_view name, const Attributes& attributes);
    void loadColorActionTagData(std::string_view name, const Attributes& attributes);
    void loadPositionActionTagData(std::string_view name, const Attributes& attributes);
    void loadScaleActionTagData(std::string_view name, const Attributes& attributes);
    void loadRotationActionTagData(std::string_view name, const Attributes& attributes);
    void loadFadeActionTagData(std::string_view name, const Attributes& attributes);
    void loadWaveActionTagData(std::string_view name, const Attributes& attributes);
    void loadColorFlowActionTagData(std::string_view name, const Attributes& attributes);

  protected:
    void loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) override;

  private:
    // The action record stored under the section's table name, or none.
    const CXmlData* actionRecord(std::size_t section) const;
    template <typename T>
    void loadActionTagData(std::size_t section, std::string_view name, const Attributes& attributes);
};
