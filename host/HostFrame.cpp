/*
 * Runs the host's work before each frame and once after the loop. `frame_` counts the frames
 * already run, so a call first deals with the picture of the frame just finished, then prepares
 * the coming one, whose number is `frame_ + 1`. The driver or a close request can end the run
 * before the count goes up. `finish` belongs after the last call, since it copies the count into
 * the report and takes what is left of the script.
 */
#include "host/HostFrame.h"

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "host/HostBackend.h"
#include "host/HostOptions.h"

#include <cstdio>
#include <filesystem>
#include <limits>

namespace lumaro_host {

HostFrame::HostFrame(const HostOptions& options, long frames, HostBackend& backend, const FrameDriver& driver,
                     std::optional<TouchScript> script, HostRunReport& report)
    : o_(options), frames_(frames), backend_(backend), driver_(driver), script_(std::move(script)), report_(report) {}

std::string HostFrame::screenshotPath(long n) const {
    char name[32];
    // Padding to six digits keeps the files in order when sorted by name: frame 60 becomes
    // frame_000060.png.
    std::snprintf(name, sizeof name, "frame_%06ld.png", n);
    return (std::filesystem::path(o_.screenshotDir) / name).string();
}

void HostFrame::screenshotEvery(long n) {
    // Before the first frame n is 0, which every interval divides; the check n > 0 avoids saving a
    // picture nothing was drawn into.
    if (o_.screenshotEvery > 0 && n > 0 && n % o_.screenshotEvery == 0 && backend_.saveScreenshot(screenshotPath(n)))
        ++report_.screenshots;
}

// Headless, only frames that end up in a picture are rasterised: the rest cost no pixels.
bool HostFrame::pictureWanted(long n) const {
    if (!o_.headless) return true;
    if (o_.screenshotEvery > 0 && n % o_.screenshotEvery == 0) return true;
    // Without a frame limit the last frame is not known beforehand, so each one is drawn when a
    // final screenshot is wanted.
    return !o_.screenshot.empty() && (frames_ < 0 || n == frames_);
}

bool HostFrame::operator()() {
    screenshotEvery(frame_);
    // Must be set before the frame is drawn. With an interval of 60, the call at `frame_` 59 turns
    // drawing on, and the call at 60 saves that picture.
    backend_.setDrawing(pictureWanted(frame_ + 1));
    stage::View* view = stage::Director::getInstance()->getView();
    if (driver_.onFrame && !driver_.onFrame(frame_, *view)) return false;
    stage::Application* app = stage::Application::getInstance();
    HostEvents events;
    // The application may be null; the events are then dropped.
    events.onBackground = [app](bool entering) {
        if (!app) return;
        if (entering) app->applicationDidEnterBackground();
        else app->applicationWillEnterForeground();
    };
    events.onResized = [app](stage::Size frame) {
        if (app) app->applicationDidResize(frame);
    };
    if (!backend_.pumpInput(*view, events)) {
        closeRequested_ = true;
        return false;
    }
    if (script_) {
        for (const TouchStep& s : script_->takeFrame(frame_)) {
            // The view takes arrays of touches; each step is passed as an array of one, in script
            // order.
            const intptr_t id = s.id;
            if (s.phase == TouchStep::Phase::Down) view->handleTouchesBegin(1, &id, &s.x, &s.y);
            else if (s.phase == TouchStep::Phase::Move) view->handleTouchesMove(1, &id, &s.x, &s.y);
            else view->handleTouchesEnd(1, &id, &s.x, &s.y);
            ++report_.touches;
        }
    }
    ++frame_;
    return true;
}

void HostFrame::finish() {
    report_.frames = frame_; // iterations of the loop, also those the app spent in the background
    if (driver_.onEnd) driver_.onEnd();
    if (script_) {
        // Asking for the largest possible frame number takes every step still waiting, so the size
        // is the number never delivered.
        const std::size_t left = script_->takeFrame(std::numeric_limits<long>::max()).size();
        if (left > 0)
            stage::logWarning("--touch-script: %zu touch(es) after the last frame (%ld) were not delivered", left,
                              frame_);
    }
    screenshotEvery(frame_);
    if (!o_.screenshot.empty()) {
        // A failed final picture makes the run fail, whereas a failed interval picture is just not
        // counted.
        if (backend_.saveScreenshot(o_.screenshot)) ++report_.screenshots;
        else report_.exitCode = 1;
    }
}

} // namespace lumaro_host
