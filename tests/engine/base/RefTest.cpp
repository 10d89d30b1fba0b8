/*
 * Checks the reference counting rules of the engine's base classes and the containers and values
 * built on them. Most tests open a local AutoreleasePool, create objects that land in it and then
 * compare reference counts or a destruction counter around a drain or the end of a scope. The pool
 * has to exist before the first autoreleased object, since that is where the object's initial
 * reference goes. The remaining tests cover the key order of Dictionary and the text conversions
 * of String.
 */
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

namespace {

// Reports its destruction through a counter owned by the test, which can still be read once the
// object is gone.
struct Probe : eng::Ref {
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }
    int* destroyed_;
};

TEST(Ref, AutoreleasedObjectLivesUntilDrain) {
    int destroyed = 0;
    eng::AutoreleasePool pool;
    auto* probe = new Probe(&destroyed);
    probe->autorelease();
    // autorelease() hands the creator's reference to the pool instead of adding one, so the count
    // stays at 1.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_TRUE(pool.contains(probe));
    pool.drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Ref, RefPtrKeepsObjectPastDrain) {
    int destroyed = 0;
    eng::AutoreleasePool pool;
    eng::RefPtr<Probe> owner;
    {
        auto* probe = new Probe(&destroyed);
        probe->autorelease();
        // The RefPtr takes a reference of its own, which is the one left after the drain drops the
        // pool's.
        owner = probe;
    }
    pool.drain();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    eng::RefPtr<Probe> copy = owner;
    EXPECT_EQ(owner->getReferenceCount(), 2u);
    // Moving transfers the reference from copy, so the count stays at 2 instead of rising to 3.
    eng::RefPtr<Probe> moved = std::move(copy);
    EXPECT_EQ(owner->getReferenceCount(), 2u);
    owner.reset();
    // After owner.reset() this is the last reference, so clearing it destroys the object.
    moved = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ReleaseDuringDrainThatAutoreleasesMoreIsDrainedToo) {
    struct Chain : eng::Ref {
        explicit Chain(int* destroyed, int depth) : destroyed_(destroyed), depth_(depth) {}
        ~Chain() override {
            ++*destroyed_;
            // Runs while the pool is draining, so the pool grows under its own loop. Depths 3, 2,
            // 1 and 0 make four objects; a drain that handled only the entries present at its
            // start would destroy just the first.
            if (depth_ > 0) (new Chain(destroyed_, depth_ - 1))->autorelease();
        }
        int* destroyed_;
        int depth_;
    };
    int destroyed = 0;
    eng::AutoreleasePool pool;
    (new Chain(&destroyed, 3))->autorelease();
    pool.drain();
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(pool.size(), 0u);
}

TEST(Ref, OverReleaseAborts) {
    // The statement runs in a child process, so the abort does not end the test run. The pool
    // holds one reference and retain() adds a second, so the second release() takes away the one
    // the pool still counts on.
    EXPECT_DEATH(
        {
            eng::AutoreleasePool pool;
            auto* object = eng::String::create("x");
            object->retain();
            object->release();
            object->release();
        },
        "");
}

TEST(Ref, LiveObjectCountReturnsToStart) {
    std::size_t before = eng::Ref::liveObjectCount();
    {
        // The inner scope ends the pool before the count is compared, and that has to free the
        // array and the integers it holds.
        eng::AutoreleasePool pool;
        auto* array = eng::Array::create();
        for (int i = 0; i < 10; ++i) array->addObject(eng::Integer::create(i));
    }
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

TEST(Dictionary, IteratesInInsertionOrderAndReplacesInPlace) {
    eng::AutoreleasePool pool;
    auto* dictionary = eng::Dictionary::create();
    const char* keys[] = {"zeta", "alpha", "mid", "beta"};
    for (const char* key : keys) dictionary->setObject(eng::String::create(key), key);
    dictionary->setObject(eng::Integer::create(7), 42LL);
    // Replacing a value keeps the key's place, so "alpha" stays second instead of moving to the
    // end.
    dictionary->setObject(eng::String::create("replaced"), "alpha");
    dictionary->removeObjectForKey("mid");

    std::vector<std::string> seen;
    for (const auto& entry : *dictionary) seen.push_back(entry.integerKey ? std::to_string(entry.intKey) : entry.textKey);
    EXPECT_EQ(seen, (std::vector<std::string>{"zeta", "alpha", "beta", "42"}));
    EXPECT_EQ(dictionary->stringForKey("alpha"), "replaced");
    EXPECT_EQ(dictionary->stringForKey("mid"), "");
    EXPECT_EQ(dictionary->stringForKey("missing"), "");
    EXPECT_EQ(static_cast<eng::Integer*>(dictionary->objectForKey(42LL))->getValue(), 7);
    // With "mid" removed the entries close up, which puts "beta" at index 2.
    EXPECT_EQ(dictionary->objectForKey("beta"), dictionary->entries()[2].value.get());
}

TEST(Value, StringConversions) {
    // Conversion reads a leading number and ignores the rest. The integer form cuts towards zero,
    // so -3.75 gives -3, while "0.5px" is 0 as an integer but still true, and "TRUE" is true
    // without being a number.
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    } cases[] = {
        {"", 0, 0, false}, {"12", 12, 12, true}, {"-3.75", -3, -3.75f, true}, {"0.5px", 0, 0.5f, true},
        {"abc", 0, 0, false}, {"TRUE", 0, 0, true}, {" 8", 8, 8, true},
    };
    eng::AutoreleasePool pool;
    for (const Case& c : cases) {
        auto* text = eng::String::create(c.text);
        EXPECT_EQ(text->intValue(), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(text->floatValue(), c.asFloat) << c.text;
        EXPECT_EQ(text->boolValue(), c.asBool) << c.text;
    }
}

}  // namespace
