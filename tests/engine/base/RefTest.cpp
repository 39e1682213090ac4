/*
 * Checks how references decide an object's life, using a subclass of Ref that counts its living
 * instances. Each object comes from createWithInit, which leaves a reference with the current
 * autorelease pool, and a Vector or RefPtr then adds its own. Draining the pool shows who still
 * holds the object.
 */
#include "engine/base/Ref.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct Counted : stage::Ref {
    static inline int alive = 0;
    bool ok = true;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool succeed) { return succeed; }
};

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains) {
    stage::AutoreleasePool pool;
    auto* obj = stage::createWithInit<Counted>(true);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(Counted::alive, 1);
    {
        stage::Vector<Counted*> held;
        held.pushBack(obj);
        pool.clear();
        EXPECT_EQ(Counted::alive, 1) << "the vector still holds it";
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, CreateReturnsNullWhenInitFails) {
    stage::AutoreleasePool pool;
    EXPECT_EQ(stage::createWithInit<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, RefPtrRetainsAcrossDrain) {
    stage::RefPtr<Counted> keep;
    {
        stage::AutoreleasePool pool;
        keep = stage::createWithInit<Counted>(true);
    }
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(keep->getReferenceCount(), 1u);
    keep.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, VectorRefusesNullsAndBadIndicesWithoutCrashing) {
    stage::AutoreleasePool pool;
    support::LogCapture log;
    stage::Vector<Counted*> v;
    v.pushBack(stage::createWithInit<Counted>(false)); // a failed create
    v.insert(0, nullptr);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.front(), nullptr);
    EXPECT_EQ(v.back(), nullptr);
    auto* a = stage::createWithInit<Counted>(true);
    v.insert(0, a);
    v.insert(5, a);
    v.erase(1);
    EXPECT_EQ(v.size(), 1u);
    // One reference belongs to the pool and one to the vector; the refused second insert added
    // none.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // One error each for the null pushBack, the null insert, index 5 in a vector of one, and erase
    // at 1, just past the end; front and back on an empty vector log nothing.
    EXPECT_EQ(log.errors().size(), 4u);
}

} // namespace
