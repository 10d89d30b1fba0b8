#pragma once
// The names by which a scene's clickable sprites reach each other: decoration sprites, which
// click items trigger through their links, and composite parts, which missions show, hide and
// shuffle. Every scene builder owns one set and fills it as it builds. Taps look in the active
// set: that of the builder made or put on stage last that is still alive, so a lock screen
// shown over the wallpaper hands the lookups back when the wallpaper is on stage again. With no
// set alive, the lookups see empty dictionaries.
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"

class CSpriteNames {
  public:
    // A new set, active from now on.
    CSpriteNames();
    ~CSpriteNames();
    CSpriteNames(const CSpriteNames&) = delete;
    CSpriteNames& operator=(const CSpriteNames&) = delete;

    eng::Dictionary* decorations() const { return m_pDicorationObjects.get(); }
    eng::Dictionary* compositeParts() const { return m_pCompositeParts.get(); }
    // Makes this set the active one (its scene is on stage).
    void activate();

    static eng::Dictionary* activeDecorations();
    static eng::Dictionary* activeCompositeParts();

  private:
    eng::RefPtr<eng::Dictionary> m_pDicorationObjects;
    eng::RefPtr<eng::Dictionary> m_pCompositeParts;
};
