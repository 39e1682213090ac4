/*
 * Drives the settings panel through taps on a running stage and checks what the player would
 * notice: which picture a toggle shows, what gets stored, what is heard and what is drawn. A
 * typical test builds the panel, opens it with the options button, taps a toggle at its world
 * point, then compares the toggle's index with the settings store and the recorded sounds. Store
 * and sound manager are shared singletons, so stored values have to be written, and the sound
 * manager initialised again, before the panel is built.
 */
#include "UiFixture.h"

#include "game/data/PlayOptions.h"
#include "game/data/SoundManager.h"
#include "game/menus/Settings.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

#include <vector>

using namespace stage;

namespace {
constexpr const char* kClick = "res/Sounds/buttonClick.mp3";
constexpr const char* kMenuMusic = "res/Sounds/Casual Game Music 18.mp3";
} // namespace

class SettingsTest : public UiFixture {
  protected:
    // The base set-up runs first, as the write helpers belong to it. The pictures have to exist
    // before a test calls build(), and their sizes decide how large the tappable items are.
    void SetUp() override {
        UiFixture::SetUp();
        writePicture("res/UI/options.png", 120, 120);
        writePicture("res/UI/optionsBg.png", 400, 140);
        writePicture("res/UI/musicNoBg.png", 90, 90);
        writePicture("res/UI/soundNoBg.png", 90, 90);
        writePicture("res/UI/oneTapNoBg.png", 90, 90);
        writePicture("res/UI/calmNoBg.png", 90, 90);
        writePicture("res/UI/toggleOff.png", 60, 60);
        writeSound(kMenuMusic, 30);
    }
    /// The home scene's settings, at its place in the 1920 × 1080 layout.
    Settings* build() {
        Settings* s = Settings::create();
        scene_->addChild(s, 20);
        s->setPosition(125, 1080 - 125);
        return s;
    }
    // Index 0 is music and index 1 is sound. The cast is unchecked, so the menu's children at
    // these places must really be toggles.
    static MenuItemToggle* toggle(Settings* s, std::size_t i) {
        return static_cast<MenuItemToggle*>(s->toggleMenu->getChildren().at(i));
    }
    // Index 0 is one-tap play and index 1 is calm mode, in a menu separate from the music and
    // sound one.
    static MenuItemToggle* playToggle(Settings* s, std::size_t i) {
        return static_cast<MenuItemToggle*>(s->playMenu->getChildren().at(i));
    }
    /// Red + green + blue of the shown picture of a toggle as last drawn (0 when not drawn).
    int drawnBrightness(MenuItemToggle* t) {
        auto* item = static_cast<MenuItemImage*>(t->getSelectedItem());
        const auto draws = stage_->renderer().drawsOf(item->getNormalImage());
        if (draws.empty()) return 0;
        const Color4B c = draws.front().color;
        return c.r + c.g + c.b;
    }
    // A node's position is given in its parent's space, so the parent does the conversion; the
    // result can be handed straight to tapAt().
    static Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // A key that was never written reads as true, so a false result proves that the choice was
    // really saved as off.
    bool stored(const char* key) { return SettingsStore::getInstance()->getBoolForKey(key, true); }

    Vec2 optionsButton() const { return {125, 1080 - 125}; }
};

TEST_F(SettingsTest, ClosedPanelTakesNoTouchesAndTheButtonOpensAndClosesIt) {
    Settings* s = build();
    EXPECT_FALSE(s->open);
    EXPECT_FALSE(s->background->isVisible());
    // The points are taken while the panel is closed, so the taps below land exactly where the
    // toggles will be once it opens.
    const Vec2 music = worldOf(toggle(s, 0));
    const Vec2 sound = worldOf(toggle(s, 1));
    EXPECT_LT(music.x, sound.x);

    tapAt(music);
    tapAt(sound);
    EXPECT_TRUE(stored("music"));
    EXPECT_TRUE(stored("sound"));
    EXPECT_EQ(timesPlayed(kClick), 0);

    tapAt(optionsButton());
    EXPECT_TRUE(s->open);
    EXPECT_TRUE(s->background->isVisible());
    EXPECT_TRUE(s->toggleMenu->isEnabled());
    EXPECT_EQ(timesPlayed(kClick), 1);

    tapAt(optionsButton());
    EXPECT_FALSE(s->open);
    EXPECT_FALSE(s->background->isVisible());
    EXPECT_FALSE(s->toggleMenu->isEnabled());
    EXPECT_EQ(timesPlayed(kClick), 2);
    // The same point is tapped again after closing: a panel that has been open once must go back
    // to ignoring touches, not just start out that way.
    tapAt(music);
    EXPECT_TRUE(stored("music"));
}

TEST_F(SettingsTest, TogglesShowTheStoredChoices) {
    // All four combinations are tried, so a panel that mixed up the two keys would fail on the
    // second or third case.
    const struct { bool music, sound; } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SettingsStore::getInstance()->setBoolForKey("music", c.music);
        SettingsStore::getInstance()->setBoolForKey("sound", c.sound);
        // Initialising after the two writes makes allowMusic and allowSound take the new values;
        // without it they would keep those of the previous case.
        SoundManager::getInstance()->init();
        Settings* s = build();
        // Index 0 is the "on" picture and index 1 the "off" picture, so a stored true maps to 0.
        EXPECT_EQ(toggle(s, 0)->getSelectedIndex(), c.music ? 0u : 1u);
        EXPECT_EQ(toggle(s, 1)->getSelectedIndex(), c.sound ? 0u : 1u);
        EXPECT_EQ(SoundManager::getInstance()->allowMusic, c.music);
        EXPECT_EQ(SoundManager::getInstance()->allowSound, c.sound);
        // Removed so that the next round's panel does not pile up on this one in the same scene.
        s->removeFromParent();
    }
    // Stored off: the home scene's music call then plays nothing.
    EXPECT_EQ(SoundManager::getInstance()->playBgMusic(kMenuMusic, true, 0.15f), 0);
    EXPECT_EQ(timesPlayed(kMenuMusic), 0);
}

TEST_F(SettingsTest, MusicToggleStopsAndRestartsTheMenuMusic) {
    Settings* s = build();
    // Music has to be playing before the toggle is used, otherwise there would be nothing to stop
    // and no track to bring back.
    SoundManager::getInstance()->playBgMusic(kMenuMusic, true, 0.15f);
    tapAt(optionsButton());
    const Vec2 music = worldOf(toggle(s, 0));

    tapAt(music);
    EXPECT_FALSE(stored("music"));
    EXPECT_EQ(toggle(s, 0)->getSelectedIndex(), 1u);
    EXPECT_FALSE(sounds_->isActive(kMenuMusic));

    tapAt(music);
    EXPECT_TRUE(stored("music"));
    EXPECT_EQ(toggle(s, 0)->getSelectedIndex(), 0u);
    EXPECT_TRUE(sounds_->isActive(kMenuMusic));
    // One play from the direct call above and one from switching the music back on.
    EXPECT_EQ(timesPlayed(kMenuMusic), 2);
    const auto& events = sounds_->device().events();
    // Searching from the end finds the latest start of the track, which is the restart. Its loop
    // flag and volume must equal those of the first call, so the toggle has to bring the music
    // back as it was, not with default settings.
    const auto& last = *std::find_if(events.rbegin(), events.rend(), [](const auto& e) {
        return e.kind == HeadlessAudioDevice::Event::Kind::Play && e.path.find("Casual") != std::string::npos;
    });
    EXPECT_TRUE(last.loop);
    EXPECT_FLOAT_EQ(last.volume, 0.15f);
    EXPECT_EQ(timesPlayed(kClick), 3); // open + two toggles
}

TEST_F(SettingsTest, SoundToggleClickIsHeardOnlyWhenSwitchingOn) {
    Settings* s = build();
    tapAt(optionsButton());
    const Vec2 sound = worldOf(toggle(s, 1));

    tapAt(sound);
    EXPECT_FALSE(stored("sound"));
    EXPECT_FALSE(SoundManager::getInstance()->allowSound);
    // Still the single click from opening the panel: the sound is already off when the toggle's
    // own click would be heard.
    EXPECT_EQ(timesPlayed(kClick), 1);

    tapAt(sound);
    EXPECT_TRUE(stored("sound"));
    // Switching on allows sound before the click is played, so the count goes from 1 to 2.
    EXPECT_EQ(timesPlayed(kClick), 2);
}

TEST_F(SettingsTest, OffTogglesAreDrawnDarkAndStruckThrough) {
    SettingsStore::getInstance()->setBoolForKey("music", false);
    SoundManager::getInstance()->init();
    Settings* s = build();
    tapAt(optionsButton());
    // Music off, sound on; both play options start off.
    const int on = drawnBrightness(toggle(s, 1));
    EXPECT_EQ(on, 3 * 255);
    for (MenuItemToggle* off : {toggle(s, 0), playToggle(s, 0), playToggle(s, 1)}) {
        // A fully lit picture sums to 765, so an "off" picture has to stay below 382, less than
        // half as bright.
        EXPECT_LT(drawnBrightness(off), on / 2);
        // The strike is a separate picture, so the whole frame is searched for a toggleOff.png
        // whose box covers the toggle's centre point.
        bool struck = false;
        for (const auto& d : stage_->renderer().draws())
            struck |= d.picture.find("toggleOff.png") != std::string::npos && d.bounds.containsPoint(worldOf(off));
        EXPECT_TRUE(struck);
    }
}

TEST_F(SettingsTest, PlayOptionTogglesAreSavedAndShownAfterARestart) {
    Settings* s = build();
    std::vector<bool> calmHeard;
    // Attached after the panel is built, so the list holds changes made by taps. It must end with
    // a single true, which also shows that the one-tap toggle does not call it.
    s->onCalmChanged = [&calmHeard](bool calm) { calmHeard.push_back(calm); };
    EXPECT_EQ(playToggle(s, 0)->getSelectedIndex(), 1u);
    EXPECT_EQ(playToggle(s, 1)->getSelectedIndex(), 1u);
    // The play options form a second row: the first one shares the music toggle's column and, as y
    // grows upwards, a smaller y puts it below.
    EXPECT_NEAR(worldOf(playToggle(s, 0)).x, worldOf(toggle(s, 0)).x, 1);
    EXPECT_LT(worldOf(playToggle(s, 0)).y, worldOf(toggle(s, 0)).y);

    tapAt(worldOf(playToggle(s, 0))); // closed: nothing
    EXPECT_FALSE(PlayOptions::oneTapPlay());

    tapAt(optionsButton());
    tapAt(worldOf(playToggle(s, 0)));
    tapAt(worldOf(playToggle(s, 1)));
    EXPECT_EQ(playToggle(s, 0)->getSelectedIndex(), 0u);
    EXPECT_EQ(playToggle(s, 1)->getSelectedIndex(), 0u);
    EXPECT_EQ(calmHeard, std::vector<bool>{true});
    EXPECT_EQ(timesPlayed(kClick), 3);

    // A restart reads the settings file again.
    s->removeFromParent();
    // Dropping the instance discards the values held in memory, so the next getInstance() has to
    // load what was saved.
    SettingsStore::destroyInstance();
    EXPECT_TRUE(stored(PlayOptions::ONE_TAP_KEY));
    EXPECT_TRUE(stored(PlayOptions::CALM_KEY));
    Settings* again = build();
    // These toggles start at index 1 when nothing is saved, so index 0 here shows that the choices
    // survived.
    EXPECT_EQ(playToggle(again, 0)->getSelectedIndex(), 0u);
    EXPECT_EQ(playToggle(again, 1)->getSelectedIndex(), 0u);

    // The rebuilt panel starts closed, so it needs opening before its toggles take a tap.
    // Switching one-tap off must leave calm mode on.
    tapAt(optionsButton());
    tapAt(worldOf(playToggle(again, 0)));
    EXPECT_FALSE(PlayOptions::oneTapPlay());
    EXPECT_FALSE(stored(PlayOptions::ONE_TAP_KEY));
    EXPECT_TRUE(PlayOptions::calmMode());
}
