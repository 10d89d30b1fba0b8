/*
 * Checks that the notification centre calls observers by name, with an optional sender filter, and
 * stays consistent when a callback changes the list. The centre is a singleton, so it is reset
 * around each test.
 */
#include "engine/NotificationCenter.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NotificationCenterTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::NotificationCenter& center = eng::NotificationCenter::getInstance();
    // Only the addresses matter: they serve as three distinct observer identities.
    int a = 0, b = 0, c = 0;
    void SetUp() override { center.reset(); }
    void TearDown() override { center.reset(); }
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameWithTheObject) {
    std::vector<std::string> heard;
    eng::Ref* received = nullptr;
    center.addObserver(&a, "ping", [&](eng::Ref* object) {
        heard.push_back("a");
        received = object;
    });
    center.addObserver(&b, "pong", [&](eng::Ref*) { heard.push_back("b"); });
    // Same observer and name as the first, so it is ignored: the first callback stays and the
    // count is two.
    center.addObserver(&a, "ping", [&](eng::Ref*) { heard.push_back("duplicate"); });
    auto* object = eng::String::create("payload");
    center.postNotification("ping", object);
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    EXPECT_EQ(received, object);
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST_F(NotificationCenterTest, SenderFilterLetsOnlyThatObjectThrough) {
    int heard = 0;
    auto* mine = eng::String::create("mine");
    auto* other = eng::String::create("other");
    // The last argument is the filter: only posts carrying this object get through.
    center.addObserver(
        &a, "n", [&](eng::Ref*) { ++heard; }, mine);
    center.postNotification("n", other);
    center.postNotification("n", mine);
    EXPECT_EQ(heard, 1);
}

TEST_F(NotificationCenterTest, ObserversMayRemoveThemselvesAndOthersDuringAPost) {
    std::vector<std::string> heard;
    center.addObserver(&a, "n", [&](eng::Ref*) {
        heard.push_back("a");
        center.removeObserver(&a, "n");
        // Removal acts at once, so b is skipped in this very post, while c, added during it, is
        // first called by the next one.
        center.removeAllObservers(&b);
        center.addObserver(&c, "n", [&](eng::Ref*) { heard.push_back("c"); });
    });
    center.addObserver(&b, "n", [&](eng::Ref*) { heard.push_back("b"); });
    center.postNotification("n");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
    center.postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(center.hasObserver(&a, "n"));
    EXPECT_TRUE(center.hasObserver(&c, "n"));
}

}  // namespace
