/*
 * Runs the app from launch to quit. `run` launches once, then each iteration asks the director
 * whether it has ended, lets `beforeFrame` act and passes the clock's time to `mainLoop`. The
 * current instance is kept in a file-level pointer that the constructor sets.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"
#include "engine/director/Clock.h"
#include "engine/director/Director.h"

namespace stage {

namespace {
Application* g_instance = nullptr;
} // namespace

Application::Application() {
    if (g_instance) logWarning("Application: a second instance replaces the first");
    g_instance = this;
}

Application::~Application() {
    // A replaced instance that dies later must not unregister the one that took its place.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

GLContextAttrs Application::initGLContextAttrs() { return {}; }

void Application::setAnimationInterval(float seconds) { Director::getInstance()->setAnimationInterval(seconds); }

int Application::run(Clock& clock, long maxFrames, const std::function<bool()>& beforeFrame) {
    if (!applicationDidFinishLaunching()) {
        logError("Application::run: launching failed; not starting the frame loop");
        return 1;
    }
    Director* director = Director::getInstance();
    bool wasAnimating = director->isAnimating();
    for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (director->isEnded()) break;
        if (beforeFrame && !beforeFrame()) break;
        // `beforeFrame` may itself have ended the director; asking again keeps one more frame from
        // running.
        if (director->isEnded()) break;
        const bool animating = director->isAnimating();
        // Time spent stopped must not arrive as one huge frame.
        if (animating && !wasAnimating) clock.reset();
        wasAnimating = animating;
        director->mainLoop(clock.nextFrameDelta());
    }
    return 0;
}

} // namespace stage
