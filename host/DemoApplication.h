#pragma once

#include "engine/director/Application.h"

namespace lumaro_host {

/// The application the host runs without the game (or with `--demo`): it shows the demo scene.
class DemoApplication : public stage::Application {
  public:
    bool applicationDidFinishLaunching() override;
};

} // namespace lumaro_host
