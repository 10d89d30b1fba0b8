#include "bench/support/SteadyScene.h"

#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace benchsupport {

float steadySeconds(const eng::Node* root) {
    if (!root) return 0;
    float seconds = 0;
    // An emitter with an end empties instead: its count never settles, so it sets no time.
    if (const auto* particles = dynamic_cast<const eng::ParticleSystem*>(root);
        particles && particles->getDuration() == eng::ParticleSystem::kDurationInfinity)
        seconds = particles->getLife() + particles->getLifeVar();
    for (const eng::Node* child : root->getChildren()) seconds = std::max(seconds, steadySeconds(child));
    return seconds;
}

}  // namespace benchsupport
