/*
 * Builds the title screen in init and lets timed actions bring its pieces in: title and music
 * after 0.5 seconds, the play button after 1.25. Calm mode is read while building and picks fades
 * over movement; later changes arrive through the settings panel's callback, which adds or removes
 * the sparkle and the pulse. Title and sparkle are remembered as plain pointers to child nodes and
 * stay null when they could not be made. Pressing play fades to the building select, and the last
 * step of init asks for a review if one is due.
 */
#include "game/menus/HomeScene.h"

#include "game/data/LocalClock.h"
#include "game/data/SettingsKeys.h"
#include "game/menus/QuitQuestion.h"
#include "game/ui/BackKey.h"

#include "game/data/GameData.h"
#include "game/data/PlayOptions.h"
#include "game/data/Resources.h"
#include "game/data/SkeletonLoader.h"
#include "game/data/SoundManager.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/Settings.h"
#include "game/platform/AdHelper.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/render/ProgramState.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/Actions.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "spine/TrackEntry.h"

using namespace stage;

namespace {
constexpr const char* BACKGROUND = "res/Backgrounds/Playing ground1.png";
constexpr const char* TITLE_JSON = "res/Backgrounds/Title.json";
constexpr const char* TITLE_ATLAS = "res/Backgrounds/Title.atlas";
constexpr const char* PLAY_BUTTON = "res/UI/playButton1.png";
constexpr const char* PLAY_BUTTON_PRESSED = "res/UI/playButton2.png";
constexpr const char* SPARKLE = "res/particles/FullScreenSparkle.plist";
constexpr const char* SHINE_VERTEX_SHADER = "res/shader/SpriteShine.vsh";
constexpr float TITLE_SCALE = 0.55f;
constexpr float MENU_FADE = 0.5f;
constexpr float PLAY_SCALE = 1.35f;
// In calm mode pieces fade in where they would fly or bounce in.
constexpr float CALM_FADE = 0.4f;
constexpr int TITLE_PULSE_TAG = 0x7171;

// A gentle pulse around the title's resting scale.
void startTitlePulse(Node* title) {
    // Both the title's entrance and a switch back from calm mode come through here, and the tag
    // check keeps a second pulse from running on top of the first.
    if (title->getActionByTag(TITLE_PULSE_TAG)) return;
    // One cycle takes 2.4 seconds: 1.2 up to a scale of 0.56, then 1.2 back down to 0.55.
    Action* pulse = RepeatForever::create(Sequence::create({
        EaseSineInOut::create(ScaleTo::create(1.2f, TITLE_SCALE + 0.01f)),
        EaseSineInOut::create(ScaleTo::create(1.2f, TITLE_SCALE)),
    }));
    pulse->setTag(TITLE_PULSE_TAG);
    title->runAction(pulse);
}

// The title's own animation, then the pulse.
void startTitleAnimation(Node* title) {
    SkeletonLoader::setAnimation(title, 0, "animation", false);
    // A node from another backend fails the cast and only goes without the 0.2 second blend
    // between the two animations.
    if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(title)) skeleton->setMix("animation", "idle", 0.2f);
    startTitlePulse(title);
}

// Calm: the letters stand where their animation ends (they fly in otherwise), and the title fades in.
void showTitleCalmly(Node* title) {
    if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(title)) {
        if (spine::TrackEntry* entry = skeleton->setAnimation(0, "animation", false))
            entry->setTrackTime(entry->animationEnd() - entry->animationStart());
    }
    // The fade needs a transparent start; without this the title would show at full strength
    // first.
    title->setOpacity(0);
    title->runAction(FadeIn::create(CALM_FADE));
}
} // namespace

Scene* HomeScene::createScene() {
    Scene* scene = Scene::create();
    HomeScene* layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

HomeScene* HomeScene::create() { return createWithInit<HomeScene>(); }

bool HomeScene::init() {
    if (!Layer::init()) return false;
    GameData::rescale(this, 1.0f);
    const Size window = Director::getInstance()->getWinSize();
    const float scaleX = getScaleX(), scaleY = getScaleY();

    Sprite* background = Sprite::create(BACKGROUND);
    GameData::cover(background, this);
    // The z values set the drawing order: background -1, title 5, settings panel 20 and the
    // sparkle on top at 100.
    addChild(background, -1);

    // Child positions are multiplied by the layer's scale, so window sizes are divided by it
    // first. With a window 1000 wide and a scale of 2, x is 250, which becomes 500 once scaled.
    // The scale must therefore be read after rescale.
    const Vec2 titlePosition(window.width / (2 * scaleX), window.height / (2 * scaleY) + 100);
    if (Node* title = SkeletonLoader::load(TITLE_JSON, TITLE_ATLAS, 1.0f)) {
        addChild(title, 5);
        title->setPosition(titlePosition);
        title->setScale(TITLE_SCALE);
        // Hidden until Show runs, so the skeleton's starting pose is not seen during the
        // half-second wait.
        title->setVisible(false);
        const bool calm = PlayOptions::calmMode();
        title->runAction(Sequence::create({
            DelayTime::create(0.5f),
            Show::create(),
            CallFunc::create([title, calm] { calm ? showTitleCalmly(title) : startTitleAnimation(title); }),
            DelayTime::create(1.5f),
        }));
        title_ = title;
    }

    MenuItemImage* play = MenuItemImage::create(PLAY_BUTTON, PLAY_BUTTON_PRESSED, [this](Ref*) { onPlay(); });
    Menu* menu = Menu::create(play);
    addChild(menu);
    menu->setPosition(Vec2::ZERO);
    play->setPosition(titlePosition.x, titlePosition.y - 420);
    // Both branches wait 1.25 seconds and then take 0.4, so the button is complete after 1.65
    // either way. Until then it is kept out of sight by zero opacity in calm mode and by zero
    // scale otherwise.
    if (PlayOptions::calmMode()) {
        play->setScale(PLAY_SCALE);
        play->setOpacity(0);
        play->runAction(Sequence::create({DelayTime::create(1.25f), FadeIn::create(CALM_FADE)}));
    } else {
        play->setScale(0);
        play->runAction(Sequence::create({
            DelayTime::create(1.25f),
            EaseBounceOut::create(ScaleTo::create(0.4f, PLAY_SCALE)),
        }));
    }

    if (!PlayOptions::calmMode()) addSparkle();

    createUI();
    common::onBackKey(this, [] { QuitQuestion::open(); });

    runAction(Sequence::create({
        DelayTime::create(0.5f),
        CallFunc::create([] { SoundManager::getInstance()->playBgMusic(SOUND::MENU_MUSIC, true, 0.15f); }),
    }));

    requestReviewOnce();
    return true;
}

void HomeScene::addSparkle() {
    // A call while the sparkle is already there must not add another, since the pointer could then
    // reach only the newer one.
    if (sparkle_) return;
    if (ParticleSystem* sparkle = ParticleSystem::create(SPARKLE)) {
        addChild(sparkle, 100);
        sparkle->start();
        const Size design = GameData::getInstance()->designSize;
        sparkle->setPosition(design.width / 2, design.height / 2);
        sparkle->setScale(2.0f);
        sparkle_ = sparkle;
    }
}

void HomeScene::setCalm(bool calm) {
    if (calm) {
        if (sparkle_) sparkle_->removeFromParent();
        // The removed node may be gone, and addSparkle takes a non-null pointer to mean that the
        // sparkle is still showing.
        sparkle_ = nullptr;
        if (title_) {
            title_->stopActionByTag(TITLE_PULSE_TAG);
            // The pulse can be stopped anywhere between 0.55 and 0.56, so the resting scale is set
            // again.
            title_->setScale(TITLE_SCALE);
        }
        return;
    }
    addSparkle();
    // A title still waiting to show starts its pulse with its animation.
    if (title_ && title_->isVisible()) startTitlePulse(title_);
}

void HomeScene::createUI() {
    Settings* settings = Settings::create();
    if (!settings) return;
    settings->onCalmChanged = [this](bool calm) { setCalm(calm); };
    addChild(settings, 20);
    const Size window = Director::getInstance()->getWinSize();
    // Puts the panel 125 units in from the left and the top. Positions count upwards from the
    // bottom, so a window 1000 high at a scale of 2 gives 500 - 125 = 375.
    settings->setPosition(125, window.height / getScaleY() - 125);
}

bool HomeScene::isReviewDue(const std::tm& now) {
    SettingsStore* store = SettingsStore::getInstance();
    if (store->getIntegerForKey(SETTINGSKEY::FIRST_MAIL, 0) != 0) return false;
    // After a first launch on day 100 of the year, day 106 is not yet due and day 107 is. The year
    // test is needed because the day count starts again at 0 each January. With no first year
    // stored, the default of 0 makes the current year count as later.
    return now.tm_year > store->getIntegerForKey(SETTINGSKEY::FIRST_HOUR, 0) ||
           now.tm_yday > store->getIntegerForKey(SETTINGSKEY::FIRST_DATE, 0) + 6;
}

void HomeScene::requestReviewOnce() {
    if (!isReviewDue(LocalClock::now())) return;
    // Stored before the host is called, so a failing host call is not repeated.
    SettingsStore* store = SettingsStore::getInstance();
    store->setIntegerForKey(SETTINGSKEY::FIRST_MAIL, 1);
    store->flush();
    AdHelper::requestReview();
}

void HomeScene::onPlay() {
    if (leaving_) return;
    leaving_ = true;
    SoundManager::getInstance()->playSound(SOUND::BUTTON_CLICK, false, 1.0f);
    if (Scene* next = SelectBuildingScene::createScene())
        Director::getInstance()->replaceScene(TransitionFade::create(MENU_FADE, next, Color3B::BLACK));
}

void HomeScene::applyShader(Sprite* sprite, const std::string& fragmentShaderFile, const Color4F& colour) {
    if (!sprite) {
        logError("HomeScene::applyShader: no sprite to give \"%s\"", fragmentShaderFile.c_str());
        return;
    }
    ShaderProgram* program = ShaderProgram::createWithFilenames(SHINE_VERTEX_SHADER, fragmentShaderFile);
    ProgramState* state = ProgramState::create(program);
    if (!state) return; // the missing file is logged by the program
    state->setUniformFloat("r_inTime", 0.75f);
    state->setUniformFloat("u_gtime", 1.5f);
    state->setUniformVec4("u_color", colour);
    // The sprite gets the state last, so each early return above leaves its look unchanged.
    sprite->setProgramState(state);
}
