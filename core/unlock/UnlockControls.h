#pragma once
// The unlock controls as the lock screen's layer gets them (COrinSence::addQuelmUnlockLayer and
// the others call these): each control made, placed and added to the layer, or left out with
// an error line when it cannot be made.
namespace eng {
class Node;
}

namespace QM {

// Lock type 0: the digital clock, the date band, the two target markers and the slide handle,
// placed as fractions of the visible area and scaled with the screen. The layer keeps no state
// of its own; the handle does the work.
void addQuelmUnlockLayer(eng::Node* layer);
// Lock type 2's pattern unlock.
void addLinkUnlockLayer(eng::Node* layer);
// Lock type 3's PIN unlock.
void addNumberUnlockLayer(eng::Node* layer);
// The ordinary unlock with its pull handle; no lock type selects it.
void addOrdinaryUnlockLayer(eng::Node* layer);

}  // namespace QM
