#pragma once
// The clock layer of lock types 1, 2 and 3: time and date near the top-left corner, added to
// the lock screen's layer (COrinSence::addClockLayer).
namespace eng {
class Node;
}

namespace QM {

void addClockLayer(eng::Node* layer);

}  // namespace QM
