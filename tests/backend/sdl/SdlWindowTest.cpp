// The window's input mapping, on SDL's dummy video driver (no display needed): events are pushed
// into SDL's queue and must reach the scene as touches in world points.
#include "support/StageTest.h"

#include "backend/sdl/SdlWindow.h"
#include "engine/director/Application.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Opens a 200 × 100 window and writes each touch that reaches the scene into `seen` as text: what
// happened, the touch id and the world position. mouse() and finger() only queue events; nothing
// reaches the scene until a test calls pumpEvents.
class SdlWindowInput : public support::StageTest {
  protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before the
        // window opens.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = stage::SdlWindow::open("test", 200, 100, stage::GLContextAttrs{}, &error);
        ASSERT_TRUE(window) << error;
        // The view's frame matches the window: 200 × 100 pixels.
        stage.view().setFrameSize({200, 100});
        // With the design size equal to the frame, one window pixel is one world point, and the
        // expected positions differ from the pushed ones only by the y flip.
        stage.view().setDesignResolutionSize(200, 100, stage::ResolutionPolicy::ExactFit);
        scene = stage::Scene::create();
        stage.run(scene);
        auto* l = stage::EventListenerTouchOneByOne::create();
        auto note = [this](const char* what, stage::Touch* t) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %d %.0f,%.0f", what, t->getId(), t->getLocation().x, t->getLocation().y);
            seen.emplace_back(buf);
        };
        l->onTouchBegan = [note](stage::Touch* t) {
            note("began", t);
            return true;
        };
        l->onTouchMoved = [note](stage::Touch* t) { note("moved", t); };
        l->onTouchEnded = [note](stage::Touch* t) { note("ended", t); };
        scene->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    }
    void TearDown() override { window.reset(); }

    // SDL_Event is a union, so motion and button events must each fill their own member. `which`
    // names the mouse; SDL_TOUCH_MOUSEID there marks an event SDL derived from a finger.
    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        // SDL copies the event into its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    // Finger positions are fractions of the window, 0 to 1 from the top left, not pixels as for
    // the mouse.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<stage::SdlWindow> window;
    stage::Scene* scene = nullptr;
    std::vector<std::string> seen;
};

TEST_F(SdlWindowInput, TheLeftMouseButtonIsOneFinger) {
    mouse(SDL_MOUSEMOTION, 5, 5); // hovering: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 20, 10);
    // The right button goes down while the left is held and must neither start a second touch nor
    // disturb the first.
    mouse(SDL_MOUSEBUTTONDOWN, 20, 10, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEMOTION, 40, 30);
    mouse(SDL_MOUSEBUTTONUP, 50, 90);
    mouse(SDL_MOUSEMOTION, 60, 60); // released: no touch
    // One call handles the whole queue in order. The press at y 10 comes out as 100 - 10 = 90.
    EXPECT_TRUE(window->pumpEvents(stage.view()));
    // Screen y runs down from the top; world y up from the bottom.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 20,90", "moved 0 40,70", "ended 0 50,10"}));
}

TEST_F(SdlWindowInput, TouchFingersAreScaledToTheWindowAndMadeUpMouseEventsIgnored) {
    // 0.5 of 200 × 100 is (100, 50). SDL's finger id 7 arrives as touch id 0, and the release at
    // 0.1 is 10 pixels from the top, so world y 90.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    // The same press again as a mouse event; if it counted, `seen` would hold a second "began".
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.1f);
    EXPECT_TRUE(window->pumpEvents(stage.view()));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 0 100,50", "moved 0 50,50", "ended 0 50,90"}));
}

TEST_F(SdlWindowInput, ClosingTheWindowEndsTheLoopAndMinimisingReportsTheBackground) {
    std::vector<bool> background;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    // The same struct can be pushed twice because the first push already took its copy.
    SDL_PushEvent(&e);
    stage::WindowEvents events;
    events.onBackground = [&](bool entering) { background.push_back(entering); };
    EXPECT_TRUE(window->pumpEvents(stage.view(), events));
    EXPECT_EQ(background, (std::vector<bool>{true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A false result is how the caller's loop learns that it should stop; minimising and restoring
    // above still returned true.
    EXPECT_FALSE(window->pumpEvents(stage.view()));
}

// The modifiers travel inside the event, since a pushed event does not change SDL's own keyboard
// state. Only the key symbol is filled in; the scancode stays zero.
void key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&e);
}

TEST_F(SdlWindowInput, KeysReachTheViewAsEngineKeysAndFullscreenKeysStayWithTheWindow) {
    std::vector<std::string> keys;
    auto* l = stage::EventListenerKeyboard::create();
    l->onKeyPressed = [&keys](const stage::EventKeyboard& k) {
        keys.push_back("down " + std::to_string(static_cast<int>(k.key)) + (k.shift ? " shift" : ""));
        return true;
    };
    l->onKeyReleased = [&keys](const stage::EventKeyboard& k) {
        keys.push_back("up " + std::to_string(static_cast<int>(k.key)));
        return true;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, true); // a held Return activates once
    key(SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE, true);   // a held arrow keeps moving
    key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
    // A letter key leaves no entry in `keys`.
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_F11);
    EXPECT_TRUE(window->pumpEvents(stage.view())); // Escape no longer closes the window
    using K = stage::KeyCode;
    auto n = [](K k) { return std::to_string(static_cast<int>(k)); };
    // Eight events give five entries: the repeated Return, the letter and F11 are missing. Escape
    // arrives as Back, both down and up.
    EXPECT_EQ(keys, (std::vector<std::string>{"down " + n(K::Back), "up " + n(K::Back), "down " + n(K::Enter),
                                              "down " + n(K::Down), "down " + n(K::Tab) + " shift"}));
    EXPECT_TRUE(window->isFullscreen());
    // Alt with Return switches fullscreen off again and must not also arrive as Enter, so the
    // count below stays at five.
    key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    EXPECT_TRUE(window->pumpEvents(stage.view()));
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(SdlWindowInput, AResizeReachesTheViewsFrame) {
    int seenW = 0, seenH = 0;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 400;
    e.window.data2 = 300;
    // Only the event is pushed and the window itself is not resized, so 400 × 300 can come only
    // from data1 and data2. It must reach both the callback and the view's frame, which started at
    // 200 × 100.
    SDL_PushEvent(&e);
    stage::WindowEvents events;
    events.onResized = [&](int w, int h) { seenW = w, seenH = h; };
    EXPECT_TRUE(window->pumpEvents(stage.view(), events));
    EXPECT_EQ(seenW, 400);
    EXPECT_EQ(seenH, 300);
    EXPECT_EQ(stage.view().getFrameSize().width, 400);
    EXPECT_EQ(stage.view().getFrameSize().height, 300);
}

} // namespace
