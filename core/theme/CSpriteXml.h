#pragma once
// A sprite directory's "Sprite.xml" read into records: the root's "type", "name" and
// "modify" in its own attributes, the sections "res" (CResourceInfo), "click" (CClickInfo)
// and "b2BodyDef" (CB2BodyDefInfo). Text inside a "modify" element becomes the root's
// "modify" attribute, replacing one written on the root.
#include "core/theme/CB2BodyDefInfo.h"
#include "core/theme/CClickInfo.h"
#include "core/theme/CResourceInfo.h"
#include "core/theme/CSectionXml.h"

#include <string_view>

class CSpriteXml : public CSectionXml {
  public:
    static CSpriteXml* create(bool diy);
    explicit CSpriteXml(bool diy);

    CResourceInfo* getResourceInfo() const;
    CClickInfo* getClickInfo() const;

    void textHandler(std::string_view text) override;

    // --- section loaders ---
    void loadSpiteTagData(std::string_view name, const Attributes& attributes);
    void loadClickTagData(std::string_view name, const Attributes& attributes);
    void loadResourcesTagData(std::string_view name, const Attributes& attributes);
    // The "modify" section carries text only: the element is understood, its text is what
    // counts (textHandler).
    void loadModifierTagData(std::string_view name, const Attributes& attributes);
    void loadB2BodyDefTagData(std::string_view name, const Attributes& attributes);

  protected:
    void loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) override;
};
