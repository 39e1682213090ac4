#include "host/HostRun.h"

#include "backend/sdl/SdlTextRasterizer.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ParticleSystemSimulation.h"
#include "engine/services/AudioDevice.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/TextureCache.h"
#include "host/DemoApplication.h"
#include "host/HostBackend.h"
#include "host/HostOptions.h"
#include "host/TouchScript.h"

#include "content/ContentCheck.h"
#include "host/DesktopBridge.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace lumaro_host {
namespace {

namespace fs = std::filesystem;

bool isFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The problems of a content folder as "file: reason" lines.
std::vector<std::string> contentProblems(const std::string& dir) {
    std::vector<std::string> lines;
    for (const auto& p : content::checkContent(dir)) lines.push_back(content::formatProblem(p));
    return lines;
}

int checkContent(const std::string& dir) {
    const std::vector<std::string> problems = contentProblems(dir);
    for (const auto& line : problems) std::printf("%s\n", line.c_str());
    std::printf("lumaro: %s: %zu problem(s)\n", dir.c_str(), problems.size());
    return problems.empty() ? 0 : 1;
}

std::unique_ptr<stage::Application> makeApplication(const HostOptions& o, const ApplicationFactory& game,
                                                    std::string& which) {
    std::unique_ptr<stage::Application> app;
    if (game && !o.demo) app = game();
    which = app ? "game" : "demo";
    return app ? std::move(app) : std::make_unique<DemoApplication>();
}

} // namespace

std::string defaultContentDir() {
    if (const char* env = std::getenv("LUMARO_CONTENT_DIR"); env && *env) return env;
    return LUMARO_CONTENT_DIR;
}

HostRunReport runHost(const HostOptions& o, const ApplicationFactory& game, const FrameDriver& driver) {
    HostRunReport report;
    auto fail = [&](int code, const std::string& message) {
        std::fprintf(stderr, "lumaro: %s\n", message.c_str());
        report.exitCode = code;
        return report;
    };

    const std::string resDir = o.resDir.empty() ? defaultContentDir() : o.resDir;
    if (!isFolder(resDir)) return fail(2, "--res: content folder '" + resDir + "' does not exist");
    if (o.checkContent) {
        const std::string dir = o.checkDir.empty() ? resDir : o.checkDir;
        if (!isFolder(dir)) return fail(2, "--check-content: folder '" + dir + "' does not exist");
        report.exitCode = checkContent(dir);
        return report;
    }
    std::optional<TouchScript> script;
    if (!o.touchScript.empty()) {
        std::string error;
        script = TouchScript::load(o.touchScript, &error);
        if (!script) return fail(2, "--touch-script: " + error);
    }
    if (o.screenshotEvery > 0) {
        std::error_code ec;
        fs::create_directories(o.screenshotDir, ec);
        if (!isFolder(o.screenshotDir))
            return fail(2, "--screenshot-every: cannot make folder '" + o.screenshotDir + "' (" + ec.message() + ")");
    }

    stage::FileUtils::getInstance()->setResourceRoot(resDir);
    if (!o.dataDir.empty()) stage::SettingsStore::setDataDirectory(o.dataDir);
    srand48(static_cast<long>(o.seed));
    stage::ParticleSystemSimulation::setDefaultSeed(o.seed);
    DesktopBridge::install(o.showHosp, DesktopBridge::defaultLogPath(stage::SettingsStore::getDataDirectory()));

    std::string error;
    std::unique_ptr<HostBackend> backend = HostBackend::create(o, &error);
    if (!backend) return fail(1, error);
    report.backend = backend->name();

    stage::SdlTextRasterizer text;
    stage::TextRasterizer::set(&text);
    stage::TextureCache::getInstance()->setRenderer(&backend->renderer());
    stage::AudioEngine::setDevice(backend->createAudioDevice());

    stage::Director* director = stage::Director::getInstance();
    stage::View* view = stage::View::create("Lumaro", {static_cast<float>(o.windowWidth), static_cast<float>(o.windowHeight)});
    director->setView(view);
    director->setRenderer(&backend->renderer());

    std::unique_ptr<stage::Application> app = makeApplication(o, game, report.application);
    if (report.application == "game") {
        // The game runs on whatever is there; what is missing or malformed is said once, up front.
        if (auto problems = contentProblems(resDir); !problems.empty()) {
            stage::logWarning("content: %s has %zu problem(s):", resDir.c_str(), problems.size());
            for (const auto& line : problems) stage::logWarning("content: %s", line.c_str());
        }
    }

    const long frames = o.frames >= 0 ? o.frames : (o.headless ? 300 : -1);
    long frame = 0;
    auto screenshotPath = [&](long n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06ld.png", n);
        return (fs::path(o.screenshotDir) / name).string();
    };
    stage::Application* appPtr = app.get();
    auto onBackground = [appPtr](bool entering) {
        if (entering) appPtr->applicationDidEnterBackground();
        else appPtr->applicationWillEnterForeground();
    };
    // Headless, only frames that end up in a picture are rasterised: the rest cost no pixels.
    auto pictureWanted = [&](long n) {
        if (!o.headless) return true;
        if (o.screenshotEvery > 0 && n % o.screenshotEvery == 0) return true;
        return !o.screenshot.empty() && (frames < 0 || n == frames);
    };
    int code = app->run(backend->clock(), frames, [&]() {
        // `frame` frames have run when this is called.
        if (o.screenshotEvery > 0 && frame > 0 && frame % o.screenshotEvery == 0 &&
            backend->saveScreenshot(screenshotPath(frame)))
            ++report.screenshots;
        backend->setDrawing(pictureWanted(frame + 1));
        if (driver.onFrame && !driver.onFrame(frame, *stage::Director::getInstance()->getView())) return false;
        if (!backend->pumpInput(*stage::Director::getInstance()->getView(), onBackground)) return false;
        if (script) {
            stage::View* v = stage::Director::getInstance()->getView();
            for (const TouchStep& s : script->takeFrame(frame)) {
                const intptr_t id = s.id;
                if (s.phase == TouchStep::Phase::Down) v->handleTouchesBegin(1, &id, &s.x, &s.y);
                else if (s.phase == TouchStep::Phase::Move) v->handleTouchesMove(1, &id, &s.x, &s.y);
                else v->handleTouchesEnd(1, &id, &s.x, &s.y);
                ++report.touches;
            }
        }
        ++frame;
        return true;
    });
    report.frames = frame; // iterations of the loop, also those the app spent in the background
    if (driver.onEnd) driver.onEnd();
    if (script) {
        const std::size_t left = script->takeFrame(std::numeric_limits<long>::max()).size();
        if (left > 0)
            stage::logWarning("--touch-script: %zu touch(es) after the last frame (%ld) were not delivered", left,
                              report.frames);
    }
    if (code != 0) report.exitCode = 1;
    if (o.screenshotEvery > 0 && report.frames > 0 && report.frames % o.screenshotEvery == 0 &&
        backend->saveScreenshot(screenshotPath(report.frames)))
        ++report.screenshots;
    if (!o.screenshot.empty()) {
        if (backend->saveScreenshot(o.screenshot)) ++report.screenshots;
        else report.exitCode = 1;
    }

    // Down in reverse: scenes and textures before the renderer, sound before its device.
    director->reset();
    director->setRenderer(nullptr);
    app.reset();
    stage::ParticleSystem::purgeCachedConfigs();
    stage::TextureCache::getInstance()->setRenderer(nullptr);
    stage::AudioEngine::end();
    stage::TextRasterizer::set(nullptr);
    DesktopBridge::uninstall();
    if (code != 0) std::fprintf(stderr, "lumaro: the application did not start\n");
    return report;
}

} // namespace lumaro_host
