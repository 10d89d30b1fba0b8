#include "core/scene/CModifierActionBuilder.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"

#include "tests/core/scene/ModifierActionFixture.h"
#include "tests/support/LogCapture.h"

#include <fstream>
#include <string>

namespace {

using modifiertest::ModifierStage;

// Modifier files nested as deep as the parser takes them, written at test time.
class DeepModifiers : public ModifierStage {
  protected:
    // depth nested "modify" elements; level i has the type kinds[i % kinds.size()] and, before
    // the nested one, the leaf text (if any).
    static std::string writeNested(const std::string& name, int depth, const std::vector<std::string>& kinds,
                                   const std::string& leaf, const std::string& innermost) {
        const std::string path = testsupport::outputPath(name);
        std::ofstream file(path);
        file << "<modify>";
        for (int i = 0; i < depth; ++i)
            file << "<modify type=\"" << kinds[static_cast<std::size_t>(i) % kinds.size()] << "\">" << leaf;
        file << innermost;
        for (int i = 0; i < depth; ++i) file << "</modify>";
        file << "</modify>";
        return path;
    }

    // A move by (0.108, 0) in 1 ms.
    static constexpr const char* kStep =
        "<modify type=\"MoveBymodify\" pDuration=\"0.001\" pX=\"0.0001\" pY=\"1\"/>";
    static constexpr int kDepth = 10000;
};

TEST_F(DeepModifiers, TenThousandNestedSequencesRunAsOneSequence) {
    const std::string path = writeNested("deep-sequences.xml", kDepth, {"SequenceEntitymodify"}, kStep, "");
    eng::RefPtr<eng::FiniteTimeAction> action =
        CModifierActionBuilder::creatModifierFromXmlPath(path, sprite_.get(), 720, 1280);
    ASSERT_NE(action, nullptr);
    auto* sequence = dynamic_cast<eng::Sequence*>(action.get());
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->size(), static_cast<std::size_t>(kDepth));
    EXPECT_NEAR(action->getDuration(), kDepth * 0.001, 1e-3);

    sprite_->runAction(action.get());
    stepTo(11);
    EXPECT_NEAR(sprite_->getPosition().x, 540 + kDepth * 0.108, 0.5);
    EXPECT_NEAR(sprite_->getPosition().y, 960, 1e-3);
    EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
}

TEST_F(DeepModifiers, TenThousandNestedLoopsAreOneLoop) {
    const std::string path =
        writeNested("deep-loops.xml", kDepth, {"LoopEntitymodify"}, "", "<modify type=\"Hide\"/>");
    eng::FiniteTimeAction* action =
        CModifierActionBuilder::creatModifierFromXmlPath(path, sprite_.get(), 720, 1280);
    auto* loop = dynamic_cast<eng::RepeatForever*>(action);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(dynamic_cast<eng::RepeatForever*>(loop->getInnerAction()), nullptr);
    sprite_->runAction(action);
    stepTo(0.25);
    EXPECT_FALSE(sprite_->isVisible());
}

TEST_F(DeepModifiers, TenThousandAlternatingGroupsBuildRunAndRelease) {
    // Sequences and parallel groups in turn cannot be spliced: the action is as deep as the
    // file. Each level moves once, then runs the deeper levels (beside its own move in the
    // parallel levels), so every move runs and the positions add up.
    const std::string path = writeNested("deep-alternating.xml", kDepth,
                                         {"SequenceEntitymodify", "ParallelEntitymodify"}, kStep, "");
    eng::Director::getInstance()->stepFrame(0);
    const std::size_t baseline = eng::Ref::liveObjectCount();
    {
        eng::RefPtr<eng::FiniteTimeAction> action =
            CModifierActionBuilder::creatModifierFromXmlPath(path, sprite_.get(), 720, 1280);
        ASSERT_NE(action, nullptr);
        // A sequence level adds its move's 1 ms, a parallel level none beyond its deeper part.
        EXPECT_NEAR(action->getDuration(), kDepth / 2 * 0.001 + 0.001, 1e-3);
        sprite_->runAction(action.get());
        stepTo(6);
        EXPECT_NEAR(sprite_->getPosition().x, 540 + kDepth * 0.108, 0.5);
        EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
    }
    eng::Director::getInstance()->stepFrame(0);
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

TEST_F(DeepModifiers, AlternatingGroupsTooDeepToRunAreRefusedWithOneError) {
    const std::string path = writeNested("too-deep-alternating.xml", 20000,
                                         {"SequenceEntitymodify", "ParallelEntitymodify"}, kStep, "");
    testsupport::LogCapture log;
    EXPECT_EQ(CModifierActionBuilder::creatModifierFromXmlPath(path, sprite_.get(), 720, 1280), nullptr);
    EXPECT_EQ(log.count("#### Error : "), 1u);
    EXPECT_EQ(log.count("deeper than"), 1u);
}

TEST_F(DeepModifiers, ADeeperSequenceChainThanAnyStackWouldHoldBuilds) {
    // A recursive walk would need hundreds of bytes of stack a level: far beyond the stack here.
    constexpr int kVeryDeep = 200000;
    const std::string path = writeNested("very-deep-sequences.xml", kVeryDeep, {"SequenceEntitymodify"}, "",
                                         "<modify type=\"Hide\"/>");
    eng::FiniteTimeAction* action =
        CModifierActionBuilder::creatModifierFromXmlPath(path, sprite_.get(), 720, 1280);
    ASSERT_NE(action, nullptr);
    sprite_->runAction(action);
    stepTo(0.125);
    EXPECT_FALSE(sprite_->isVisible());
}

}  // namespace
