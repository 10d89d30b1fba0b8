// The accounting of one theme build's budget: spending up to the limit and refusing past it with
// a line naming what, counting what is made where it is made, and scopes that share one budget.
#include "engine/base/SceneBudget.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::SceneBudget;
using Resource = eng::SceneBudget::Resource;

// With no Scope alive, current() is null and the static calls have no tally to charge. Ten times
// the particle limit is therefore granted, ten times the node limit still leaves hasRoom true, and
// the empty log shows that no refusal was written either.
TEST(SceneBudget, OutsideABuildNothingIsCountedOrRefused) {
    testsupport::LogCapture log;
    EXPECT_EQ(SceneBudget::current(), nullptr);
    EXPECT_TRUE(SceneBudget::spend(Resource::Particles, SceneBudget::kParticles * 10, "a huge effect"));
    SceneBudget::count(Resource::Nodes, SceneBudget::kNodes * 10);
    EXPECT_TRUE(SceneBudget::hasRoom(Resource::Nodes, "a sprite"));
    EXPECT_FALSE(SceneBudget::overspent(Resource::Actions, "a modifier file"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(SceneBudget, SpendsUpToTheLimitAndRefusesOneMoreNamingIt) {
    SceneBudget::Scope scope;
    ASSERT_NE(SceneBudget::current(), nullptr);
    testsupport::LogCapture log;
    // The limit is 8192 points: 8191 and then 1 fill it exactly, leaving 0, and both are granted.
    // The comparison must admit a total equal to the limit and turn away only what goes beyond it.
    EXPECT_TRUE(SceneBudget::spend(Resource::PathPoints, SceneBudget::kPathPoints - 1, "a long path"));
    EXPECT_TRUE(SceneBudget::spend(Resource::PathPoints, 1, "the last point"));
    EXPECT_EQ(SceneBudget::current()->left(Resource::PathPoints), 0u);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(SceneBudget::spend(Resource::PathPoints, 1, "one point more"));
    EXPECT_TRUE(log.contains(
        "#### Error : one point more refused: it needs 1 path points and the theme has 0 left of "
        "its 8192"));
    // A refused amount is not added: the tally stays at 8192 rather than 8193.
    EXPECT_EQ(SceneBudget::current()->spent(Resource::PathPoints), SceneBudget::kPathPoints);
    // The other budgets are their own.
    EXPECT_TRUE(SceneBudget::spend(Resource::TextBytes, 10, "a text"));
}

TEST(SceneBudget, TexturesAreSpentOncePerKeyAndLargeAmountsReadInMebibytes) {
    SceneBudget::Scope scope;
    testsupport::LogCapture log;
    constexpr std::size_t kPicture = std::size_t{256} << 20;
    EXPECT_TRUE(SceneBudget::spendTextureOnce("/theme/a.png", kPicture, "picture /theme/a.png"));
    // The key is already paid for, so this costs nothing. Charged again, it would need 256 MiB of
    // the 128 MiB left from 384 and be refused, just as the second picture is.
    EXPECT_TRUE(SceneBudget::spendTextureOnce("/theme/a.png", kPicture, "picture /theme/a.png"));
    EXPECT_EQ(SceneBudget::current()->spent(Resource::TextureBytes), kPicture);
    EXPECT_FALSE(SceneBudget::spendTextureOnce("/theme/b.png", kPicture, "picture /theme/b.png"));
    EXPECT_TRUE(
        log.contains("#### Error : picture /theme/b.png refused: it needs 256.0 MiB of textures and the "
                     "theme has 128.0 MiB left of its 384 MiB"));
}

TEST(SceneBudget, CountedResourcesAreRefusedOnceSpentAndGivenBackWhenLetGo) {
    SceneBudget::Scope scope;
    testsupport::LogCapture log;
    // count does not stop at the limit, so the tally may pass it: 32768 actions are not yet
    // overspent, 32769 are, and refunding one brings the answer back.
    SceneBudget::count(Resource::Actions, SceneBudget::kActions);
    EXPECT_FALSE(SceneBudget::overspent(Resource::Actions, "a file at the limit"));
    SceneBudget::count(Resource::Actions);
    EXPECT_TRUE(SceneBudget::overspent(Resource::Actions, "a file past it"));
    EXPECT_TRUE(log.contains("#### Error : a file past it refused: the theme's 32768 actions are spent"));
    SceneBudget::refund(Resource::Actions, 1);
    EXPECT_FALSE(SceneBudget::overspent(Resource::Actions, "again at the limit"));
    // Nothing is given back below zero.
    SceneBudget::refund(Resource::Actions, SceneBudget::kActions * 2);
    EXPECT_EQ(SceneBudget::current()->spent(Resource::Actions), 0u);

    SceneBudget::count(Resource::Nodes, SceneBudget::kNodes - 1);
    // hasRoom asks whether one more fits, so it turns false at the limit itself, one step earlier
    // than overspent, which needs the tally to be past it.
    EXPECT_TRUE(SceneBudget::hasRoom(Resource::Nodes, "the last sprite"));
    SceneBudget::count(Resource::Nodes);
    EXPECT_FALSE(SceneBudget::hasRoom(Resource::Nodes, "one sprite more"));
    EXPECT_TRUE(log.contains("one sprite more refused"));
}

TEST(SceneBudget, ScopesInsideABuildShareItsBudgetAndTheBuildEndsWithItsOwn) {
    {
        SceneBudget::Scope build;
        // Kept to compare identities: the inner scope must leave this very object current, both
        // while it lives and after it ends, so the two grids of 100 add up to 200.
        SceneBudget* budget = SceneBudget::current();
        EXPECT_TRUE(SceneBudget::spend(Resource::GridCells, 100, "a grid"));
        {
            SceneBudget::Scope inner;
            EXPECT_EQ(SceneBudget::current(), budget);
            EXPECT_TRUE(SceneBudget::spend(Resource::GridCells, 100, "another grid"));
        }
        EXPECT_EQ(SceneBudget::current(), budget);
        EXPECT_EQ(budget->spent(Resource::GridCells), 200u);
    }
    EXPECT_EQ(SceneBudget::current(), nullptr);
    SceneBudget::Scope next;
    EXPECT_EQ(SceneBudget::current()->spent(Resource::GridCells), 0u);
}

TEST(SceneBudget, LongNamesAreCutInTheRefusal) {
    SceneBudget::Scope scope;
    testsupport::LogCapture log;
    const std::string name(1 << 20, 'a');
    EXPECT_FALSE(SceneBudget::spend(Resource::GridEffects, SceneBudget::kGridEffects + 1, name));
    // Fatal on a mismatch, because the next line indexes the first entry. That entry must stay
    // under 400 characters though the name has 1048576.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].message.size(), 400u);
    EXPECT_TRUE(log.contains("aaa... refused"));
}

}  // namespace
