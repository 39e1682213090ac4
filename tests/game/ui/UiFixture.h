#pragma once

#include "../SceneFixture.h"

#include "support/SoundRecorder.h"

#include "engine/base/Geometry.h"

#include <memory>
#include <string>

/// SceneFixture with pictures loaded by the recording renderer, the sound manager re-read from the
/// fresh store, the click sound in the content folder and a recorder of the sounds started.
class UiFixture : public SceneFixture {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// A plain opaque PNG of `w` × `h` pixels under the content folder.
    void writePicture(const std::string& name, int w, int h);
    /// How many times a sound whose path ends with `name` started.
    int timesPlayed(const std::string& name) const { return sounds_->timesPlayed(name); }
    /// Taps at a world point and runs one frame.
    void tapAt(stage::Vec2 world);
    /// Puts a node at z-order 0 of the scene that claims every touch it is offered, counted in
    /// `touchesBelow_`: whatever should shield it must be above it.
    void catchTouchesBelow();

    int touchesBelow_ = 0;

    std::unique_ptr<support::SoundRecorder> sounds_;
};
