#pragma once
// The locker file of a theme ("lwp.xml", and "resource/locker.xml" of a DIY sub-theme) read
// into records: the root's design size in its own attributes, then the sections "bg"
// (CBackgroundInfo), "eff" (CEffectInfo), "decorate" (CDecorationInfo) and "toucheff"
// (CTouchEffect). An "eff" inside "decorate" is a decoration effect, not the effects section.
// Decoration items and the video record carry the root's "width" and "height", copied when
// they are read.
#include "core/theme/CBackgroundInfo.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/CEffectInfo.h"
#include "core/theme/CSectionXml.h"
#include "core/theme/CTouchEffect.h"

#include <string>
#include <string_view>

class CLockerXml : public CSectionXml {
  public:
    static CLockerXml* create(bool diy);
    explicit CLockerXml(bool diy);

    // Logs its trace and result lines; see CXmlParser for the rest.
    bool loadDataFromFile(const std::string& xmlFile, const std::string& relationPath) override;

    // Sections under the keys the builders read; none when the file had no such section (or
    // wrote its element name in another letter case).
    CBackgroundInfo* getBackgroundInfo() const;
    CEffectInfo* getEffectInfo() const;
    CDecorationInfo* getDecorationInfo() const;
    CTouchEffect* getTouchEffect() const;

    // --- section loaders ---
    void loadLockerTagData(std::string_view name, const Attributes& attributes);
    void loadEffectTagData(std::string_view name, const Attributes& attributes);
    void loadTouchEffectTagData(std::string_view name, const Attributes& attributes);
    void loadDecorationTagData(std::string_view name, const Attributes& attributes);
    void loadBackgroundTagData(std::string_view name, const Attributes& attributes);

    // --- DIY sub-themes (CLockerXmlDiy.cpp) ---
    // Merges the sub-themes of "diy/background", "diy/templates" and "diy/decoration" under the
    // theme root, kind by kind; a missing kind directory merges nothing.
    bool loadDiyDataFromFile(const std::string& themeRoot);
    bool loadDiyBackgroundData(const std::string& kindDirectory);
    bool loadDiyTemplatesData(const std::string& kindDirectory);
    bool loadDiyDecorationData(const std::string& kindDirectory);
    // Loads one sub-theme's locker file with diy set and merges it.
    bool mergeDiyBackground(const std::string& lockerFile, const std::string& relationPath);
    bool mergeDiyTemplates(const std::string& lockerFile, const std::string& relationPath);
    bool mergeDiyDecoration(const std::string& lockerFile, const std::string& relationPath);
    // Appends clones of other's background, decoration and effect records; false (nothing
    // merged) when other is not diy.
    bool mergeDiyLocker(CLockerXml* other);
    void mergeBackgroundInfo(CBackgroundInfo* background);
    void mergeEffectInfo(CEffectInfo* effects);
    void mergeDecorationInfo(CDecorationInfo* decorations);

  protected:
    void loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) override;
    bool keepsOpenSection(std::string_view name) const override;
    // Unlike the other parsers, every locker load starts outside any section.
    void beginLoad() override { m_nCurrentSection = getNoSection(); }

  private:
    // Writes the root's current "width" and "height" texts over the record's own.
    void copyRootSizeTo(CXmlData* record) const;
};
