#pragma once

namespace stage {
class Application;
}

/// The game library's entry point: the host calls it once to make the application (owned by the
/// caller, deleted with `delete`). Never null unless out of memory.
extern "C" stage::Application* lumaroCreateApplication();
