#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace stage {

struct GLContextAttrs;
class View;

/// Where a window goes: the top-left corner of its frame (the window manager's border included) and the
/// size of its client area, in desktop pixels. `positioned` false centres it.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool positioned = false;
    bool fullscreen = false;
};

/// What the window manager adds around a window's client area, in pixels.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

/// A rectangle of the desktop in pixels.
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// What the window reports besides input; every callback is optional.
struct WindowEvents {
    /// Minimised (true) or restored (false).
    std::function<void(bool entering)> onBackground;
    /// Keyboard focus lost (false) or back (true).
    std::function<void(bool focused)> onFocus;
    /// The client area has a new size in pixels; the view's frame already has it.
    std::function<void(int width, int height)> onResized;
};

/// A desktop window and its input: the mouse acts as finger 0 (while the left button is down), SDL touch
/// fingers as fingers 1, 2, ..., keys go to the view as engine keys. Touches go to the view in frame
/// pixels, y down. F11 and Alt+Enter switch fullscreen (the desktop's size, no mode change).
class SdlWindow {
  public:
    /// Chooses the placement from the usable desktop area and the window manager's borders (a usual
    /// frame's: the real one is known only once the window shows).
    using Chooser = std::function<WindowPlacement(const DesktopRect& usable, const WindowBorders& borders)>;

    /// Opens a resizable window placed by `choose`, whose drawing surface has the bits of `surface`.
    /// Returns null with `*error` set to SDL's reason (no display, for instance). SDL's display-less
    /// drivers ("offscreen", "dummy") count as no display unless SDL_VIDEODRIVER asks for them.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const std::string& title, const Chooser& choose,
                                                         const GLContextAttrs& surface, std::string* error);
    /// The same at a fixed size, centred.
    [[nodiscard]] static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                                         const GLContextAttrs& surface, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }
    /// The last windowed placement (kept while fullscreen), with the fullscreen state.
    WindowPlacement placement() const;
    /// Sets the window's icon from a PNG. False (logged) when it cannot be read.
    bool setIcon(const std::string& pngPath);

    /// Delivers every pending event. Returns false once the window was asked to close.
    bool pumpEvents(View& view, const WindowEvents& events = {});

  private:
    explicit SdlWindow(SDL_Window* window);
    void noteWindowedPlacement();
    void key(View& view, int sym, int mod, bool pressed, bool repeat);

    SDL_Window* window_;
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
    bool fullscreen_ = false;
    WindowPlacement windowed_;
    /// The place asked for at opening, until the first move report shows what SDL reports for it.
    struct Placing {
        bool pending = false;
        int askedX = 0, askedY = 0;
    } place_;
    int offsetX_ = 0, offsetY_ = 0; ///< reported position minus the place asked for
};

} // namespace stage
