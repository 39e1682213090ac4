#pragma once

#include "engine/base/Geometry.h"
#include "engine/director/Application.h"

/// The game's application: the host's shell makes one (through `lumaroCreateApplication`), asks it for
/// the surface attributes, then calls `applicationDidFinishLaunching` once and the background /
/// foreground handlers as the app moves.
class GameApplication : public stage::Application {
  public:
    GameApplication();
    /// Shuts the audio engine down.
    ~GameApplication() override;

    /// Sets up the view (design resolution = frame size, no-border policy, 60 frames a second),
    /// preloads the common sounds, puts the saved-progress keys in place, writes the first-launch
    /// record once per installation and runs the first scene through a 0.5 s fade from black.
    /// Makes a view titled "Lumaro" when the host installed none. Returns true; false (logged) only
    /// when there is no view and none can be made.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop, then pauses every sound.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop, then resumes the sounds the background pause stopped.
    void applicationWillEnterForeground() override;
    /// The menus are built again for the new frame (they keep no state worth keeping); a play scene
    /// keeps its layout, scaled uniformly into the new frame and centred, until the next scene, which
    /// is laid out for the new frame.
    void applicationDidResize(stage::Size framePixels) override;
    /// A level being played counts as left through the pause menu's home; the store is flushed.
    void applicationWillTerminate() override;
    /// 8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling.
    stage::GLContextAttrs initGLContextAttrs() override;

    /// The view's frame size in pixels, stored at launch; zero before it.
    static stage::Size getScreenSize();
};
