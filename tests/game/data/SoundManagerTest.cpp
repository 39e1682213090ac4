/*
 * Checks the sound and music switches, which are stored in the settings, and how they govern
 * playback. SetUp writes three short silent files and calls init, which reads the switches from
 * the new store. The tests then play through the manager and ask the headless device or the audio
 * engine what is really active. Effects may overlap, while the manager keeps a single current
 * music id.
 */
#include "GameFixture.h"

#include "game/data/SoundManager.h"

#include "backend/headless/HeadlessAudioDevice.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SettingsStore.h"

using stage::AudioEngine;
using stage::SettingsStore;

// The manager is a process-wide singleton; each test re-reads the switches from its fresh store.
class SoundManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        writeSound("res/Sounds/click.wav", 0.5);
        writeSound("res/Sounds/musicA.wav", 10);
        writeSound("res/Sounds/musicB.wav", 10);
        sounds = SoundManager::getInstance();
        // Must follow the base SetUp, which gives the store a new, empty data folder.
        sounds->init();
    }
    std::vector<int> playing() const { return audio_->activeIds(); }

    SoundManager* sounds = nullptr;
};

TEST_F(SoundManagerTest, FreshStoreGetsBothSwitchesOnWrittenToDisk) {
    SettingsStore::destroyInstance();
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_TRUE(store->hasKey("sound"));
    EXPECT_TRUE(store->hasKey("music"));
    // The fallback is false, so true must have been written by init.
    EXPECT_TRUE(store->getBoolForKey("sound", false));
    EXPECT_TRUE(store->getBoolForKey("music", false));
    EXPECT_TRUE(sounds->allowSound);
    EXPECT_TRUE(sounds->allowMusic);
}

TEST_F(SoundManagerTest, SwitchesSurviveARestart) {
    sounds->setAllowSound(false);
    sounds->setAllowMusic(false);
    SettingsStore::destroyInstance();
    // Set to the opposite of what was stored, so that init has to bring the saved values back.
    sounds->allowSound = sounds->allowMusic = true;
    sounds->init();
    EXPECT_FALSE(sounds->allowSound);
    EXPECT_FALSE(sounds->allowMusic);
}

TEST_F(SoundManagerTest, EffectsOffPlayNothingAndSwitchingBackOnReplaysNothing) {
    sounds->setAllowSound(false);
    // 0 is the id returned when the switch blocks playback; real ids are above it.
    EXPECT_EQ(sounds->playSound("res/Sounds/click.wav", false, 1.0f), 0);
    EXPECT_TRUE(playing().empty());
    sounds->setAllowSound(true);
    EXPECT_TRUE(playing().empty());

    const int id = sounds->playSound("res/Sounds/click.wav", true, 0.5f);
    EXPECT_GT(id, 0);
    EXPECT_EQ(playing(), std::vector<int>{id});
    EXPECT_TRUE(AudioEngine::isLoop(id));
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.5f);
    // Effects already playing go on when effects are switched off.
    sounds->setAllowSound(false);
    EXPECT_EQ(playing(), std::vector<int>{id});
}

TEST_F(SoundManagerTest, SecondMusicStopsTheFirstAndIsLogged) {
    const int first = sounds->playBgMusic("res/Sounds/musicA.wav", true, 0.15f);
    const int second = sounds->playBgMusic("res/Sounds/musicB.wav", true, 0.15f);
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(playing(), std::vector<int>{second});
    EXPECT_EQ(SoundManager::getBgMusicId(), second);
    EXPECT_TRUE(logged(stage::format("sound to stop %d", first)));
}

TEST_F(SoundManagerTest, MusicSwitchStopsMusicWhateverTheValueAndOffKeepsTheId) {
    const int id = sounds->playBgMusic("res/Sounds/musicA.wav", true, 0.15f);
    // Even switching music on stops the current track, and it is not started again.
    sounds->setAllowMusic(true);
    EXPECT_TRUE(playing().empty());

    sounds->setAllowMusic(false);
    EXPECT_EQ(sounds->playBgMusic("res/Sounds/musicB.wav", true, 0.15f), 0);
    EXPECT_TRUE(playing().empty());
    // The blocked call does not touch the remembered id, which still names the first track
    // although that one has stopped.
    EXPECT_EQ(SoundManager::getBgMusicId(), id);
    EXPECT_FALSE(SettingsStore::getInstance()->getBoolForKey("music", true));
}

TEST_F(SoundManagerTest, PauseAndResumeOnlyTouchThePausedMusic) {
    const int id = sounds->playBgMusic("res/Sounds/musicA.wav", false, 1.0f);
    sounds->pauseBgMusic();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    sounds->resumeBgMusic();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    sounds->stopBgMusic();
    sounds->resumeBgMusic();
    // A stopped id is no longer known to the engine and reports ERROR, so resuming after a stop
    // brings nothing back.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(SoundManagerTest, MissingFilePlaysNothing) {
    // The switch is on here, so this failure comes from the engine, which finds no file to play.
    EXPECT_EQ(sounds->playSound("res/Sounds/none.wav", false, 1.0f), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(playing().empty());
}
