/*
 * Brings one run's global services up in dependency order and queues the closures that take them
 * back. open() fills a session step by step: paths and seeds, the bridge, the backend, then the
 * text, texture and audio services and the director, some of which draw on that backend. The
 * destructor empties the queue from its end, so a session abandoned halfway undoes just the steps
 * it had queued.
 */
#include "host/HostSession.h"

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
#include "host/DesktopBridge.h"
#include "host/HostBackend.h"
#include "host/HostOptions.h"

#include <cstdlib>

namespace lumaro_host {

std::unique_ptr<HostSession> HostSession::open(const HostOptions& o, const std::string& resDir,
                                               std::unique_ptr<stage::Application> app, std::string* error,
                                               int* exitCode) {
    std::unique_ptr<HostSession> s(new HostSession());
    // The application goes last of all: its destructor still talks to the services.
    s->app_ = std::move(app);

    stage::FileUtils::getInstance()->setResourceRoot(resDir);
    // Has to precede the bridge, whose log path is built from getDataDirectory().
    if (!o.dataDir.empty()) stage::SettingsStore::setDataDirectory(o.dataDir);
    srand48(static_cast<long>(o.seed));
    stage::ParticleSystemSimulation::setDefaultSeed(o.seed);
    DesktopBridge::install(o.showHosp, DesktopBridge::defaultLogPath(stage::SettingsStore::getDataDirectory()));
    s->onClose([] { DesktopBridge::uninstall(); });

    // Asked once, before the view exists, and the surface is made with the answer.
    const stage::GLContextAttrs attrs = s->app_->initGLContextAttrs();
    // On failure the early return destroys the session: the one undo queued so far takes the
    // bridge out, and the application goes with it.
    s->backend_ = HostBackend::create(o, resDir, attrs, error, exitCode);
    if (!s->backend_) return nullptr;

    // text_ is a member, so the undo clears this pointer before the rasteriser is destroyed.
    stage::TextRasterizer::set(&s->text_);
    s->onClose([] { stage::TextRasterizer::set(nullptr); });
    stage::TextureCache::getInstance()->setRenderer(&s->backend_->renderer());
    s->onClose([] {
        stage::ParticleSystem::purgeCachedConfigs();
        stage::TextureCache::getInstance()->setRenderer(nullptr);
    });
    stage::AudioEngine::setDevice(s->backend_->createAudioDevice());
    s->onClose([] { stage::AudioEngine::end(); });

    stage::Director* director = stage::Director::getInstance();
    director->setView(stage::View::create("Lumaro", s->backend_->frameSize()));
    director->setRenderer(&s->backend_->renderer());
    // Scenes and textures go before the renderer; the application before the sound it shuts down.
    s->onClose([s = s.get()] {
        // The captured raw pointer holds good because the session's own destructor runs this,
        // while its members still exist.
        stage::Director* d = stage::Director::getInstance();
        d->reset();
        d->setRenderer(nullptr);
        d->setView(nullptr);
        s->app_.reset();
    });
    return s;
}

HostSession::~HostSession() {
    while (!undo_.empty()) {
        std::function<void()> undo = std::move(undo_.back());
        undo_.pop_back();
        undo();
    }
}

} // namespace lumaro_host
