#include "GameFixture.h"

#include "backend/headless/HeadlessAudioDevice.h"
#include "engine/platform/HostBridge.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

void GameFixture::SetUp() {
    char pattern[] = "/tmp/lumaro-game-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    dataDir_ = root_ + "/data";
    contentDir_ = root_ + "/content";
    fs::create_directories(dataDir_);
    fs::create_directories(contentDir_);
    log_ = std::make_unique<support::LogCapture>();

    stage::SettingsStore::setDataDirectory(dataDir_);
    stage::FileUtils::getInstance()->setResourceRoot(contentDir_);
    auto device = std::make_unique<stage::HeadlessAudioDevice>();
    audio_ = device.get();
    stage::AudioEngine::setDevice(std::move(device));
    stage::HostBridge::clear();
}

void GameFixture::TearDown() {
    stage::AudioEngine::end();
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
    const uint32_t rate = 8000;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&wav](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    writeContent(name, wav);
}

bool GameFixture::logged(const std::string& line) const {
    for (const support::LogCapture::Line& l : log_->lines())
        if (l.text == line) return true;
    return false;
}
