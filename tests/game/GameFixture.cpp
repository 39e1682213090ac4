/*
 * Gives one test its own temporary folder tree, log capture and recording audio device, and points
 * the process-wide services at them. Those services outlive a test, so TearDown has to undo what
 * SetUp and the test body changed, or the next test would start from it. The write helpers put
 * files under the content root that SetUp registers, so they work after SetUp has run.
 */
#include "GameFixture.h"

#include "engine/platform/HostBridge.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/data/PlayOptions.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

void GameFixture::SetUp() {
    char pattern[] = "/tmp/lumaro-game-test-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable array and
    // holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dataDir_ = root_ + "/data";
    contentDir_ = root_ + "/content";
    fs::create_directories(dataDir_);
    fs::create_directories(contentDir_);
    log_ = std::make_unique<support::LogCapture>();

    stage::SettingsStore::setDataDirectory(dataDir_);
    stage::FileUtils::getInstance()->setResourceRoot(contentDir_);
    sounds_ = std::make_unique<support::SoundRecorder>();
    audio_ = &sounds_->device();
    stage::HostBridge::clear();
}

void GameFixture::TearDown() {
    // Run-only switches are kept apart from the settings store, so destroying the store would
    // leave them on.
    PlayOptions::switchOnForRun(false, false);
    sounds_.reset();
    audio_ = nullptr;
    stage::SettingsStore::destroyInstance();
    stage::HostBridge::clear();
    log_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void GameFixture::writeContent(const std::string& name, const std::string& data) {
    fs::path p = fs::path(contentDir_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << data;
}

void GameFixture::writeSound(const std::string& name, double seconds) {
    ASSERT_TRUE(support::SoundRecorder::writeSilentWav(contentDir_ + "/" + name, seconds)) << name;
}

bool GameFixture::logged(const std::string& line) const {
    for (const support::LogCapture::Line& l : log_->lines())
        if (l.text == line) return true;
    return false;
}
