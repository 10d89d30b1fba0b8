#include "core/widgets/CSpriteNames.h"

#include <algorithm>
#include <vector>

namespace {

// The sets alive, the active one last. Never destroyed: layers held by other statics may be
// destroyed after this file's statics at exit.
std::vector<CSpriteNames*>& liveSets() {
    static auto* sets = new std::vector<CSpriteNames*>();
    return *sets;
}

// What the lookups see while no set is alive.
eng::Dictionary* emptyNames() {
    static eng::Dictionary* names = [] {
        eng::Dictionary* made = eng::Dictionary::create();
        made->retain();
        return made;
    }();
    // Nothing of a scene may stay here: anything a caller put in goes at the next lookup.
    names->removeAllObjects();
    return names;
}

}  // namespace

CSpriteNames::CSpriteNames()
    : m_pDicorationObjects(eng::Dictionary::create()), m_pCompositeParts(eng::Dictionary::create()) {
    // Names of an earlier scene must not reach the clicks of this one.
    liveSets().push_back(this);
}

CSpriteNames::~CSpriteNames() {
    std::vector<CSpriteNames*>& sets = liveSets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

void CSpriteNames::activate() {
    std::vector<CSpriteNames*>& sets = liveSets();
    auto found = std::find(sets.begin(), sets.end(), this);
    if (found != sets.end()) std::rotate(found, found + 1, sets.end());
}

eng::Dictionary* CSpriteNames::activeDecorations() {
    const std::vector<CSpriteNames*>& sets = liveSets();
    return sets.empty() ? emptyNames() : sets.back()->decorations();
}

eng::Dictionary* CSpriteNames::activeCompositeParts() {
    const std::vector<CSpriteNames*>& sets = liveSets();
    return sets.empty() ? emptyNames() : sets.back()->compositeParts();
}
