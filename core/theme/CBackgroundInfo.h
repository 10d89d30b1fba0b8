#pragma once
// The locker's background section. Its "type" decides which list the items land in: sprites
// for "AutoParallaxBackground", the single video record for "Video", images otherwise.
#include "core/theme/CBackgroundImageInfo.h"
#include "core/theme/CBackgroundSpriteInfo.h"
#include "core/theme/CBackgroundVideoInfo.h"
#include "core/theme/CRecordList.h"
#include "core/theme/CXmlData.h"

#include <cstddef>

class CBackgroundInfo : public CXmlData {
  public:
    static CBackgroundInfo* create();

    // Adding none is ignored; a get at or past the end yields none.
    void addImageChildObject(CBackgroundImageInfo* record);
    CBackgroundImageInfo* getImageChildObject(std::size_t index) const;
    std::size_t getImageChildCount() const { return m_images.count(); }
    void addSpriteChildObject(CBackgroundSpriteInfo* record);
    CBackgroundSpriteInfo* getSpriteChildObject(std::size_t index) const;
    std::size_t getSpriteChildCount() const { return m_sprites.count(); }
    // Replaces the previous video record; none is ignored.
    void setBackgroundVideoInfo(CBackgroundVideoInfo* record);
    CBackgroundVideoInfo* getBackgroundVideoInfo() const { return m_pVideo.get(); }

  protected:
    CBackgroundInfo() = default;

  private:
    CRecordList m_images;
    CRecordList m_sprites;
    eng::RefPtr<CBackgroundVideoInfo> m_pVideo;
};
