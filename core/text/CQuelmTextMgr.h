#pragma once
// The live labels by lower-cased tag. The one tag in use is "myText": the label the user can
// edit (the last text decoration built, or the one the font-change command made). The registry
// holds a reference to each label.
#include "engine/base/RefPtr.h"

#include <string>

namespace eng {
class Dictionary;
}
class CLabelBase;

class CQuelmTextMgr {
  public:
    static constexpr const char* kMyTextTag = "myText";

    static CQuelmTextMgr* getInstance();
    // Drops the registry; the next getInstance starts empty.
    static void release();

    // False for a null label or an empty tag; otherwise replaces what the tag held.
    bool setQuelmText(CLabelBase* label, const std::string& tag);
    CLabelBase* getQuelmTextByTag(const std::string& tag) const;
    // Any non-empty tag empties the whole registry; an empty tag does nothing.
    void removeQuelmTextByTag(const std::string& tag);
    std::size_t count() const;

  private:
    CQuelmTextMgr();
    eng::RefPtr<eng::Dictionary> m_labels;
};
