/*
 * Checks how level progress is kept in the settings store: what initialize creates, what it leaves
 * alone, which building a count belongs to, what deleteAll removes and how odd stored values are
 * read. The tests write raw keys to set up a state and then ask PlayerPrefs, or the other way
 * round, so the key names are part of what is checked.
 */
#include "GameFixture.h"

#include "game/data/PlayerPrefs.h"

#include "engine/services/SettingsStore.h"

using stage::SettingsStore;

namespace {
// Fetched on every call, because a kept pointer would dangle after destroyInstance.
SettingsStore* store() { return SettingsStore::getInstance(); }
} // namespace

class PlayerPrefsTest : public GameFixture {};

TEST_F(PlayerPrefsTest, InitializeOnFreshStorePutsProgressKeysInPlaceAndOnDisk) {
    PlayerPrefs::initialize();
    // Reopen from disk: the keys must have been written, not just cached.
    SettingsStore::destroyInstance();
    EXPECT_TRUE(store()->hasKey("Building1LevelsCompleted"));
    // With -1 as the fallback, 0 can come only from a stored value.
    EXPECT_EQ(store()->getIntegerForKey("Building1LevelsCompleted", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("Level"), 1);
    EXPECT_EQ(store()->getIntegerForKey("CurrentBuilding"), 1);
    EXPECT_FALSE(store()->hasKey("Building2LevelsCompleted"));
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 0);
}

TEST_F(PlayerPrefsTest, InitializeKeepsProgressAlreadyStored) {
    // None of these three equals the starting value (0, 1, 1), so an overwrite by initialize would
    // show.
    store()->setIntegerForKey("Building1LevelsCompleted", 7);
    store()->setIntegerForKey("Level", 3);
    store()->setIntegerForKey("CurrentBuilding", 2);
    PlayerPrefs::initialize();
    EXPECT_EQ(store()->getIntegerForKey("Building1LevelsCompleted"), 7);
    EXPECT_EQ(store()->getIntegerForKey("Level"), 3);
    EXPECT_EQ(store()->getIntegerForKey("CurrentBuilding"), 2);
}

TEST_F(PlayerPrefsTest, CompletedCountFollowsOnlyTheCurrentBuilding) {
    PlayerPrefs::initialize();
    store()->setIntegerForKey("Building1LevelsCompleted", 9);
    store()->setIntegerForKey("CurrentBuilding", 2);

    // CurrentBuilding selects the key: with 2 the count goes to "Building2LevelsCompleted", and
    // Building1 keeps its 9.
    PlayerPrefs::setCompletedLevelsOnCurrentBuilding(4);
    EXPECT_EQ(store()->getIntegerForKey("Building2LevelsCompleted"), 4);
    EXPECT_EQ(store()->getIntegerForKey("Building1LevelsCompleted"), 9);
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 4);

    store()->setIntegerForKey("CurrentBuilding", 1);
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 9);
}

TEST_F(PlayerPrefsTest, DeleteAllResetsProgressButKeepsBuildingAndSwitches) {
    PlayerPrefs::initialize();
    store()->setIntegerForKey("Building1LevelsCompleted", 5);
    store()->setIntegerForKey("Building2LevelsCompleted", 2);
    store()->setIntegerForKey("LevelsCompleted", 1);
    store()->setBoolForKey("music", false);

    PlayerPrefs::deleteAll();
    for (const char* key : {"LevelsCompleted", "Level", "Building1LevelsCompleted", "Building2LevelsCompleted"})
        EXPECT_FALSE(store()->hasKey(key)) << key;
    // The key is gone by now, and a missing count reads as 0.
    EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), 0);
    EXPECT_EQ(store()->getIntegerForKey("CurrentBuilding"), 1);
    // The fallback is true, so false proves that the switch is still stored.
    EXPECT_FALSE(store()->getBoolForKey("music", true));
}

TEST_F(PlayerPrefsTest, StoredCountsOutsideTheGameAreClampedBeforeUse) {
    PlayerPrefs::initialize();
    const struct {
        int64_t stored;
        // Counts are limited to 0 to 15: 16 reads as 15 and -1 as 0. The two extremes are the
        // limits of a 32-bit int; without the limit, adding 1 to 2147483647 would overflow.
        int read;
    } cases[] = {{7, 7}, {15, 15}, {16, 15}, {2147483647, 15}, {-1, 0}, {-2147483648LL, 0}};
    for (const auto& c : cases) {
        store()->setInteger64ForKey("Building1LevelsCompleted", c.stored);
        EXPECT_EQ(PlayerPrefs::getCompletedLevelsOnCurrentBuilding(), c.read) << c.stored;
        // What callers do with it: the next level to open stays a level of the building.
        EXPECT_LE(PlayerPrefs::getCompletedLevelsOnCurrentBuilding() + 1, PlayerPrefs::LEVELS_PER_BUILDING + 1);
    }
    // The limit is not applied silently: the warning gives the key, the stored value and the count
    // used instead.
    EXPECT_TRUE(log_->has(stage::LogLevel::Warning,
                          "settings key \"Building1LevelsCompleted\" holds 2147483647, outside 0 to 15; "
                          "counting 15 level(s) as completed"));
}
