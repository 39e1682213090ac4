#include "host/HostRun.h"

#include "content/ContentCheck.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "host/DemoApplication.h"
#include "host/HostBackend.h"
#include "host/HostFrame.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/TouchScript.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
std::vector<std::string> contentProblems(const std::string& dir, content::CheckDepth depth) {
    std::vector<std::string> lines;
    for (const auto& p : content::checkContent(dir, depth)) lines.push_back(content::formatProblem(p));
    return lines;
}

int checkContent(const std::string& dir) {
    const std::vector<std::string> problems = contentProblems(dir, content::CheckDepth::Full);
    for (const auto& line : problems) std::printf("%s\n", line.c_str());
    std::printf("lumaro: %s: %zu problem(s)\n", dir.c_str(), problems.size());
    return problems.empty() ? 0 : 1;
}

/// What the options name, checked before anything is installed.
struct RunInputs {
    std::string resDir;
    std::optional<TouchScript> script;
};

/// Checks the folders and files the options name. Returns 0, or the exit code with `*error` set.
int checkInputs(const HostOptions& o, RunInputs& in, std::string* error) {
    in.resDir = o.resDir.empty() ? defaultContentDir() : o.resDir;
    if (!isFolder(in.resDir)) {
        *error = "--res: content folder '" + in.resDir + "' does not exist";
        return 2;
    }
    if (o.checkContent) {
        if (o.checkDir.empty() || isFolder(o.checkDir)) return 0;
        *error = "--check-content: folder '" + o.checkDir + "' does not exist";
        return 2;
    }
    if (!o.touchScript.empty()) {
        in.script = TouchScript::load(o.touchScript, error);
        if (!in.script) {
            *error = "--touch-script: " + *error;
            return 2;
        }
    }
    if (o.screenshotEvery > 0) {
        std::error_code ec;
        fs::create_directories(o.screenshotDir, ec);
        if (!isFolder(o.screenshotDir)) {
            *error = "--screenshot-every: cannot make folder '" + o.screenshotDir + "' (" + ec.message() + ")";
            return 2;
        }
    }
    return 0;
}

// The demo runs only when asked for or when there is no game; a game that cannot be made is a failure.
std::unique_ptr<stage::Application> makeApplication(const HostOptions& o, const ApplicationFactory& game,
                                                    std::string& which) {
    if (!game || o.demo) {
        which = "demo";
        return std::make_unique<DemoApplication>();
    }
    which = "game";
    return game();
}

} // namespace

std::string defaultContentDir() {
    if (const char* env = std::getenv("LUMARO_CONTENT_DIR"); env && *env) return env;
    // Installed: P/bin/lumaro plays P/share/lumaro, wherever P was moved to.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "lumaro";
        if (isFolder((installed / "res").string())) return installed.string();
    }
    return LUMARO_CONTENT_DIR;
}

HostRunReport runHost(const HostOptions& o, const ApplicationFactory& game, const FrameDriver& driver) {
    HostRunReport report;
    auto fail = [&](int code, const std::string& message) {
        std::fprintf(stderr, "lumaro: %s\n", message.c_str());
        report.exitCode = code;
        return report;
    };

    RunInputs in;
    std::string error;
    if (int code = checkInputs(o, in, &error); code != 0) return fail(code, error);
    if (o.checkContent) {
        report.exitCode = checkContent(o.checkDir.empty() ? in.resDir : o.checkDir);
        return report;
    }

    std::unique_ptr<stage::Application> app = makeApplication(o, game, report.application);
    if (!app) return fail(1, "the game could not be made");
    if (report.application == "game") {
        // The game runs on whatever is there; what is missing or malformed is said once, up front.
        if (auto problems = contentProblems(in.resDir, content::CheckDepth::Quick); !problems.empty()) {
            stage::logWarning("content: %s has %zu problem(s):", in.resDir.c_str(), problems.size());
            for (const auto& line : problems) stage::logWarning("content: %s", line.c_str());
        }
    }

    int openCode = 1;
    std::unique_ptr<HostSession> session = HostSession::open(o, in.resDir, std::move(app), &error, &openCode);
    if (!session) return fail(openCode, error);
    report.backend = session->backend().name();
    report.width = static_cast<int>(session->backend().frameSize().width);
    report.height = static_cast<int>(session->backend().frameSize().height);

    const long frames = o.frames >= 0 ? o.frames : (o.headless ? 300 : -1);
    HostFrame frame(o, frames, session->backend(), driver, std::move(in.script), report);
    const int code = session->application().run(session->backend().clock(), frames, [&frame] { return frame(); });
    frame.finish();
    // Closing the window is how a player leaves: the game keeps what was played.
    if (frame.closeRequested()) session->application().applicationWillTerminate();
    if (code != 0) report.exitCode = 1;
    session.reset();
    if (code != 0) std::fprintf(stderr, "lumaro: the application did not start\n");
    return report;
}

} // namespace lumaro_host
