#pragma once
// How long a scene runs before a second of it stands for the seconds after it, so that a
// recording of one second and the frames timed later draw alike.

namespace eng {
class Node;
}

namespace benchsupport {

// The longest lifetime of a particle of an endless emitter under root: until then each second
// has more particles than the last, and under partial redraw more damage.
float steadySeconds(const eng::Node* root);

}  // namespace benchsupport
