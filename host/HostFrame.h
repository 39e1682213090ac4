#pragma once

#include "host/HostRun.h"
#include "host/TouchScript.h"

#include <optional>
#include <string>

namespace lumaro_host {

class HostBackend;
struct HostOptions;

/// What the host does around each frame of the application's loop: screenshots of the frames asked
/// for, the frame driver, the device's input and the scripted touches, in that order. Counts into
/// `report` as it goes.
class HostFrame {
  public:
    /// `frames` is the run's frame limit (< 0: none).
    HostFrame(const HostOptions& options, long frames, HostBackend& backend, const FrameDriver& driver,
              std::optional<TouchScript> script, HostRunReport& report);

    /// Before each frame; false ends the run.
    bool operator()();
    /// After the loop: the driver lets go, late touches are reported, the last pictures are written.
    void finish();
    long framesRun() const { return frame_; }
    /// The player asked to close the window.
    bool closeRequested() const { return closeRequested_; }

  private:
    bool pictureWanted(long n) const;
    void screenshotEvery(long n);
    std::string screenshotPath(long n) const;

    const HostOptions& o_;
    long frames_;
    HostBackend& backend_;
    const FrameDriver& driver_;
    std::optional<TouchScript> script_;
    HostRunReport& report_;
    long frame_ = 0; ///< frames run so far
    bool closeRequested_ = false;
};

} // namespace lumaro_host
