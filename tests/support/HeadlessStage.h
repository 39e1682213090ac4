#pragma once

#include "backend/headless/HeadlessRenderer.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"

namespace stage {
class Scene;
}

namespace support {

/// A clean director for one test: reset on construction and destruction, a view of `frameSize` pixels
/// (design resolution = frame size) and a recording renderer, stepped by hand at 1/60 s.
/// Make at most one at a time; custom-event recorders and listeners come after it (the reset removes them).
class HeadlessStage {
  public:
    static constexpr float kStep = 1.0f / 60;

    explicit HeadlessStage(stage::Size frameSize = {1920, 1080});
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    /// Runs `frames` frames of 1/60 s.
    void step(int frames = 1);
    /// Runs as many 1/60 s frames as `seconds` spans (rounded to the nearest frame, at least one).
    void stepSeconds(double seconds);
    /// Steps until `done()` is true or `maxFrames` ran; returns whether it became true.
    template <class F> bool stepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    /// Runs `scene` as the first scene (it enters now; no frame runs).
    void run(stage::Scene* scene);
    /// Lets the texture cache load pictures through this stage's renderer (sizes from the files) until
    /// the stage ends. Off by default: logic tests then load nothing and log nothing.
    void loadPictures();

    stage::Director& director() const;
    stage::View& view() const;
    stage::HeadlessRenderer& renderer() { return renderer_; }
    /// Frames stepped through this stage.
    long frames() const { return frames_; }

  private:
    stage::HeadlessRenderer renderer_;
    long frames_ = 0;
    bool pictures_ = false;
};

} // namespace support
