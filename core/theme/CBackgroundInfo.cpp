/*
 * Keeps a background's images and sprites in separate lists and its video in a single slot.
 */
#include "core/theme/CBackgroundInfo.h"

CBackgroundInfo* CBackgroundInfo::create() {
    return autoreleased(new CBackgroundInfo());
}

void CBackgroundInfo::addImageChildObject(CBackgroundImageInfo* record) {
    m_images.add(record);
}

CBackgroundImageInfo* CBackgroundInfo::getImageChildObject(std::size_t index) const {
    // The static cast holds because m_images is filled by addImageChildObject alone.
    return static_cast<CBackgroundImageInfo*>(m_images.get(index));
}

void CBackgroundInfo::addSpriteChildObject(CBackgroundSpriteInfo* record) {
    m_sprites.add(record);
}

CBackgroundSpriteInfo* CBackgroundInfo::getSpriteChildObject(std::size_t index) const {
    // Likewise, m_sprites is filled by addSpriteChildObject alone.
    return static_cast<CBackgroundSpriteInfo*>(m_sprites.get(index));
}

void CBackgroundInfo::setBackgroundVideoInfo(CBackgroundVideoInfo* record) {
    if (record) m_pVideo = record;
}
