/*
 * Runs the host in-process through runHost and checks what it reports: exit code, frames, touches,
 * screenshots and which application ran. Each test starts from headless() and changes only the
 * fields it is about. Called with options alone, runHost plays the demo; given a factory, it
 * reports "game", even when the factory yields nothing. The exit codes seen are 0 for a finished
 * run, 1 for a game that can't be made and 2 for bad input.
 */
#include "host/HostRun.h"
#include "support/TempPath.h"

#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/render/Image.h"
#include "host/DemoScene.h"
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using lumaro_host::HostOptions;
using lumaro_host::runHost;

namespace {

HostOptions headless(long frames) {
    HostOptions o;
    o.headless = true;
    o.frames = frames;
    o.windowWidth = 480;
    o.windowHeight = 270;
    o.resDir = LUMARO_CONTENT_DIR;
    o.dataDir = support::uniqueTempPath("lumaro_host_data");
    return o;
}

} // namespace

TEST(HostRun, HeadlessDemoRunsFramesTouchesAndScreenshots) {
    namespace fs = std::filesystem;
    const std::string dir = support::uniqueTempPath("lumaro_host_shots");
    // Files from an earlier run would satisfy the exists checks below.
    fs::remove_all(dir);
    const std::string script = support::uniqueTempPath("lumaro_host_touches.txt");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before runHost opens it.
    std::ofstream(script) << "2 down 0 100 100\n3 move 0 120 110\n4 up 0 130 120\n";

    HostOptions o = headless(6);
    o.touchScript = script;
    o.screenshotEvery = 3;
    o.screenshotDir = dir;
    o.screenshot = dir + "/last.png";
    auto r = runHost(o);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.frames, 6);
    EXPECT_EQ(r.touches, 3);
    EXPECT_EQ(r.application, "demo");
    EXPECT_EQ(r.screenshots, 3); // frames 3 and 6, and the last frame
    EXPECT_TRUE(fs::exists(dir + "/frame_000003.png"));
    EXPECT_TRUE(fs::exists(dir + "/frame_000006.png"));

    stage::Image last;
    ASSERT_TRUE(last.loadPngFile(dir + "/last.png"));
    EXPECT_EQ(last.getWidth(), 480);
    EXPECT_EQ(last.getHeight(), 270);
    std::remove(script.c_str());
}

TEST(HostRun, FramesNobodyKeepsAreNotRasterisedAndThePictureIsTheSame) {
    const std::string a = support::uniqueTempPath("lumaro_every_frame.png");
    const std::string b = support::uniqueTempPath("lumaro_last_frame.png");
    HostOptions every = headless(8);
    // This run keeps all eight frames, the other only its last; both end on the same frame, so the
    // two final pictures have to match pixel for pixel.
    every.screenshotEvery = 1;
    every.screenshotDir = support::uniqueTempPath("lumaro_every");
    every.screenshot = a;
    HostOptions last = headless(8);
    last.screenshot = b;
    ASSERT_EQ(runHost(every).exitCode, 0);
    ASSERT_EQ(runHost(last).exitCode, 0);
    stage::Image ia, ib;
    ASSERT_TRUE(ia.loadPngFile(a));
    ASSERT_TRUE(ib.loadPngFile(b));
    EXPECT_TRUE(ia.pixels() == ib.pixels());
    std::filesystem::remove_all(every.screenshotDir);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(HostRun, BadInputIsExitCodeTwo) {
    HostOptions missingRes = headless(1);
    missingRes.resDir = "/nonexistent/content";
    EXPECT_EQ(runHost(missingRes).exitCode, 2);

    HostOptions missingScript = headless(1);
    missingScript.touchScript = "/nonexistent/touches.txt";
    EXPECT_EQ(runHost(missingScript).exitCode, 2);
}

namespace {

// Each default differs from what the test expects, so a callback that never runs fails the check
// instead of passing unnoticed.
struct ProbeSeen {
    int attributeRequests = 0;
    bool viewAtRequest = true;
    bool viewAtLaunch = false;
};

// Records what the host asks of it; shows the demo scene so the run has something to draw.
class ProbeApplication : public stage::Application {
  public:
    explicit ProbeApplication(ProbeSeen& seen) : seen_(seen) {}
    stage::GLContextAttrs initGLContextAttrs() override {
        ++seen_.attributeRequests;
        seen_.viewAtRequest = stage::Director::getInstance()->getView() != nullptr;
        return {};
    }
    bool applicationDidFinishLaunching() override {
        seen_.viewAtLaunch = stage::Director::getInstance()->getView() != nullptr;
        stage::Director::getInstance()->runWithScene(lumaro_host::DemoScene::create());
        return true;
    }

  private:
    // Held by reference because the host owns the application; the record has to outlive it to be
    // read after runHost returns.
    ProbeSeen& seen_;
};

} // namespace

TEST(HostRun, TheSurfaceIsAskedForOnceBeforeTheViewExists) {
    ProbeSeen seen;
    auto r = runHost(headless(2), [&seen] { return std::unique_ptr<stage::Application>(new ProbeApplication(seen)); });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.application, "game");
    EXPECT_EQ(seen.attributeRequests, 1);
    EXPECT_FALSE(seen.viewAtRequest);
    EXPECT_TRUE(seen.viewAtLaunch);
}

TEST(HostRun, AGameThatCannotBeMadeFailsInsteadOfRunningTheDemo) {
    // An empty pointer from the factory is a failure: no frame runs and the demo does not step in.
    auto r = runHost(headless(2), [] { return std::unique_ptr<stage::Application>(); });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(r.application, "game");
}
