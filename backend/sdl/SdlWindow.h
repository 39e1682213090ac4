#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace stage {

class View;

/// A desktop window and its input: the mouse acts as finger 0 (while the left button is down) and
/// SDL touch fingers as fingers 1, 2, ... Touches go to the view in frame pixels, y down.
class SdlWindow {
public:
    /// Opens a window of `width` × `height` pixels (not resizable). Returns null with `*error` set
    /// to SDL's reason (no display, for instance).
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }

    /// Delivers every pending event. Returns false once the window was closed (or Escape pressed).
    /// `onBackground(true/false)` is called when the window is minimised or restored.
    bool pumpEvents(View& view, const std::function<void(bool entering)>& onBackground = {});

private:
    explicit SdlWindow(SDL_Window* window, int width, int height);
    SDL_Window* window_;
    int width_, height_;
    bool mouseDown_ = false;
};

} // namespace stage
