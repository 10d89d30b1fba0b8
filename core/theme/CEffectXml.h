#pragma once
// Reads a particle effect file ("eff.xml" of an effect directory): the root "eff" element's
// emitter attributes go into this record, the "particle" element becomes a CParticleInfo, and
// the "initializer" and "modify" sections become lists of initializer and modifier items in
// file order. Section records are stored under their element name as written, so the builder
// finds them with getObject("particle"), getObject("initializer") and getObject("modify").
#include "core/theme/CSectionXml.h"

#include <cstddef>
#include <string_view>

class CEffectXml : public CSectionXml {
  public:
    explicit CEffectXml(bool diy = false);

    void loadEffectTagData(std::string_view name, const Attributes& attributes);
    void loadParticleTagData(std::string_view name, const Attributes& attributes);
    void loadInitializerTagData(std::string_view name, const Attributes& attributes);
    void loadModifierTagData(std::string_view name, const Attributes& attributes);

  protected:
    void loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) override;
};
