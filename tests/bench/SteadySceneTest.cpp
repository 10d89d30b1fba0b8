// The time a theme benchmark lets a scene run before recording it: the endless emitters' longest
// lifetime, wherever they sit in the tree. The lock screen's leaves live 13 ± 2 s, so a recording
// after the two seconds of warm-up saw a fifth of the leaves the timed frames drew.
#include "bench/support/SteadyScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

namespace {

using eng::Node;
using eng::ParticleSystem;
using eng::RefPtr;

ParticleSystem* emitter(float life, float lifeVar, float duration) {
    ParticleSystem* system = ParticleSystem::createWithTotalParticles(4);
    system->setLife(life);
    system->setLifeVar(lifeVar);
    system->setDuration(duration);
    return system;
}

TEST(SteadyScene, ASceneWithoutEmittersIsSteadyAtOnce) {
    eng::AutoreleasePool pool;
    RefPtr<Node> root = Node::create();
    root->addChild(Node::create());
    EXPECT_EQ(benchsupport::steadySeconds(root.get()), 0);
    EXPECT_EQ(benchsupport::steadySeconds(nullptr), 0);
}

TEST(SteadyScene, TheLongestLivedEndlessEmitterAnywhereInTheTreeSetsTheTime) {
    eng::AutoreleasePool pool;
    RefPtr<Node> root = Node::create();
    Node* layer = Node::create();
    root->addChild(layer);
    root->addChild(emitter(6, 1, ParticleSystem::kDurationInfinity));
    layer->addChild(emitter(13, 2, ParticleSystem::kDurationInfinity));
    EXPECT_FLOAT_EQ(benchsupport::steadySeconds(root.get()), 15);
}

TEST(SteadyScene, AnEmitterThatEndsSetsNoTime) {
    eng::AutoreleasePool pool;
    RefPtr<Node> root = Node::create();
    root->addChild(emitter(30, 5, 2));
    root->addChild(emitter(1, 0.5f, ParticleSystem::kDurationInfinity));
    EXPECT_FLOAT_EQ(benchsupport::steadySeconds(root.get()), 1.5f);
}

}  // namespace
