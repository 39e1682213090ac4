/*
 * Follows the two play options through their sources: unset, stored by the player, and switched on
 * by the host for one run. Destroying the settings store between steps tells a value that was
 * saved from one that is merely held in memory.
 */
#include "GameFixture.h"

#include "game/data/PlayOptions.h"

#include "engine/services/SettingsStore.h"

using stage::SettingsStore;

class PlayOptionsTest : public GameFixture {};

TEST_F(PlayOptionsTest, AreOffUntilStoredAndAHostRunOnlySwitchIsNotSaved) {
    EXPECT_FALSE(PlayOptions::oneTapPlay());
    EXPECT_FALSE(PlayOptions::calmMode());

    PlayOptions::setOneTapPlay(true);
    SettingsStore::destroyInstance();
    EXPECT_TRUE(PlayOptions::oneTapPlay());
    EXPECT_FALSE(PlayOptions::calmMode());

    // The host's flag: on for the run, nothing written.
    PlayOptions::switchOnForRun(false, true);
    EXPECT_TRUE(PlayOptions::calmMode());
    EXPECT_FALSE(SettingsStore::getInstance()->hasKey(PlayOptions::CALM_KEY));
    SettingsStore::destroyInstance();
    // Still on with a newly opened store, so the flag is held outside it.
    EXPECT_TRUE(PlayOptions::calmMode());

    // The player switching it off wins over the flag.
    PlayOptions::setCalmMode(false);
    EXPECT_FALSE(PlayOptions::calmMode());
    // The "off" is stored as a real key; a missing key would let the host's flag show through
    // again.
    EXPECT_TRUE(SettingsStore::getInstance()->hasKey(PlayOptions::CALM_KEY));
    EXPECT_TRUE(PlayOptions::oneTapPlay());
}
