/*
 * Exercises the shared skeleton cache against small files: what it shares between callers, what it
 * keeps when entries are dropped, and how it reports files it cannot load. Requests go through the
 * one instance from getInstance(), so the exact entry and atlas counts below hold only when
 * nothing is left over from earlier loads. A load gives an object tying skeleton data to its
 * atlas, and comparing those pointers shows what is shared. Failures come back as null, with the
 * reason in the log.
 */
#include "../SkeletonFiles.h"

#include "engine/services/SkeletonDataCache.h"
#include "support/LogCapture.h"

#include "spine/Atlas.h"
#include "spine/BoneData.h"
#include "spine/SkeletonData.h"

namespace {

using stage::SkeletonDataCache;

class SkeletonDataCacheTest : public skeltest::SkeletonFiles {
  protected:
    SkeletonDataCache& cache = *SkeletonDataCache::getInstance();
};

TEST_F(SkeletonDataCacheTest, SharesDataPerFilesAndScale) {
    auto a = cache.getSkeletonData("tiny.json", "tiny.atlas", 1);
    auto b = cache.getSkeletonData("tiny.json", "tiny.atlas", 1);
    auto half = cache.getSkeletonData("tiny.json", "tiny.atlas", 0.5f);
    ASSERT_TRUE(a && half);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, half);
    // One atlas serves both scales; lengths follow the scale.
    EXPECT_EQ(a->atlas, half->atlas);
    EXPECT_EQ(cache.atlasCount(), 1u);
    EXPECT_FLOAT_EQ(a->data->findBone("body")->y, 20);
    EXPECT_FLOAT_EQ(half->data->findBone("body")->y, 10);
    EXPECT_EQ(a->jsonPath, path("tiny.json"));

    // A private load builds its own skeleton data, yet still takes the cached atlas, so changes to
    // `own->data` do not reach other holders while the texture regions stay shared.
    auto own = cache.loadPrivate("tiny.json", "tiny.atlas", 1);
    ASSERT_TRUE(own);
    EXPECT_NE(own->data.get(), a->data.get());
    EXPECT_EQ(own->atlas, a->atlas);
}

TEST_F(SkeletonDataCacheTest, DroppingEntriesKeepsDataThatIsStillHeld) {
    auto held = cache.getSkeletonData("tiny.json", "tiny.atlas");
    // The result is dropped at once, which makes this second scale the unused entry that
    // removeUnused() has to evict.
    cache.getSkeletonData("tiny.json", "tiny.atlas", 2);
    cache.removeUnused();
    EXPECT_EQ(cache.skeletonCount(), 1u);
    EXPECT_EQ(cache.getSkeletonData("tiny.json", "tiny.atlas"), held);
    cache.removeAll();
    EXPECT_EQ(cache.skeletonCount(), 0u);
    // The holder's data and atlas outlive the cache's entries.
    EXPECT_EQ(held->data->findBone("body")->name, "body");
    EXPECT_EQ(held->atlas->findRegion("box")->width, 8);
}

TEST_F(SkeletonDataCacheTest, BadFilesAreReportedOnceWithFileAndReason) {
    write("broken.json", std::string(skeltest::kTinyJson).substr(0, 200));
    // Well-formed JSON whose "leg" bone names a parent missing from the list, so the error has to
    // name "hip" rather than a syntax problem.
    write("orphan.json", R"({"skeleton": {"spine": "4.2.00"}, "bones": [{"name": "root"},
                             {"name": "leg", "parent": "hip"}]})");
    write("holey.atlas", "tiny.png\nsize: 16,16\nbox\nbounds: 0,0,8,8\n"); // no "dirt", no "spots"
    struct Case {
        const char* json;
        const char* atlas;
        const char* expected; // in the one error line
    };
    const Case cases[] = {
        {"missing.json", "tiny.atlas", "missing.json"}, {"tiny.json", "missing.atlas", "missing.atlas"},
        {"broken.json", "tiny.atlas", "broken.json"},   {"orphan.json", "tiny.atlas", "hip"},
        {"tiny.json", "holey.atlas", "dirt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " + " + c.atlas);
        support::LogCapture log;
        EXPECT_EQ(cache.getSkeletonData(c.json, c.atlas), nullptr);
        // Stops the test here on a wrong count, because the next line indexes the first error.
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.expected), std::string::npos) << log.errors()[0];
        // Clearing here makes the final check cover the repeated lookup, the one after removeAll()
        // and the private load together.
        log.clear();
        EXPECT_EQ(cache.getSkeletonData(c.json, c.atlas), nullptr);
        // Dropping the entries (as on a scene change) does not make the file worth reading again, and a
        // private copy is the same file.
        cache.removeAll();
        EXPECT_EQ(cache.getSkeletonData(c.json, c.atlas), nullptr);
        EXPECT_EQ(cache.loadPrivate(c.json, c.atlas), nullptr);
        EXPECT_TRUE(log.errors().empty()) << "a known failure is logged again";
    }
}

} // namespace
