#pragma once

#include "engine/base/Geometry.h"

#include <functional>

namespace stage {

class Clock;

/// Bits of the rendering surface the app asks for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

/// The app's side of the platform shell. The game derives from it; the host creates the one instance,
/// installs a view and renderer in the director, and calls `run`.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The instance alive now, or null.
    static Application* getInstance();

    /// Surface attributes, asked once before the view exists. The base returns the defaults above.
    virtual GLContextAttrs initGLContextAttrs();
    /// Launch is done: set up and run the first scene. Returning false makes `run` stop.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background / came back (the host calls these).
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    /// The view's frame has a new size (a window resized by the player) that has stopped changing; the
    /// view already has it. The base keeps the design resolution and lets the view's policy scale.
    virtual void applicationDidResize(Size framePixels) {}
    /// The player is closing the app (not called when a run simply ends): keep what must be kept.
    virtual void applicationWillTerminate() {}
    /// Forwards to the director.
    virtual void setAnimationInterval(float seconds);

    /// Launches, then runs frames with `clock`'s time until `maxFrames` frames ran (< 0: no limit) or the
    /// director is ended. `beforeFrame` (optional) runs first in every iteration (the host pumps device
    /// input there) and returns false to quit. Returns 0, or 1 when launching failed.
    int run(Clock& clock, long maxFrames = -1, const std::function<bool()>& beforeFrame = {});
};

} // namespace stage
