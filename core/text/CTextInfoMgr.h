#pragma once
// Text-animation parameters by tag, read once from every text description file of a directory
// (the tag is the file name without its extension, lower-cased). Nothing in the scene calls it;
// it is there for a caller that wants the descriptions preloaded.
#include "engine/base/RefPtr.h"

#include <string>

namespace eng {
class Dictionary;
}
class TextInfo;

class CTextInfoMgr {
  public:
    static CTextInfoMgr* getInstance();
    static void release();

    // Loads the directory once; true after the first successful load (even of no file), false
    // for an empty path or a directory that cannot be opened.
    bool init(const std::string& directory);
    bool isInitSucceed() const { return initSucceed; }
    // Null until init succeeded.
    TextInfo* getTextInfoByTag(const std::string& tag) const;
    std::size_t count() const;

    // "colorChange.xml" → "colorchange": the four characters from the first dot (unless the
    // name starts with it) erased, then lower-cased.
    static std::string GenerateTextInfoTag(const std::string& fileName);

  private:
    CTextInfoMgr();
    bool initSucceed = false;
    eng::RefPtr<eng::Dictionary> m_infos;
};
