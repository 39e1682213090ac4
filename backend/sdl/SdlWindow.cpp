/*
 * Opens a desktop window through SDL, keeps track of where it stands, and turns SDL's events into
 * touches and keys for a View. Opening runs in a fixed order: start video, set the surface
 * attributes, choose a place, create the window hidden, then show it and wait briefly for its
 * frame. From then on pumpEvents drives everything: move and size events refresh the remembered
 * windowed placement, and input goes on to the view. The video subsystem is held from opening
 * until the window is destroyed, and a failed opening gives it back.
 */
#include "backend/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/View.h"
#include "engine/events/EventKeyboard.h"

#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace stage {

namespace {

// Takes effect when SDL draws through OpenGL; its other renderers ignore it.
void requestSurface(const GLContextAttrs& a) {
    // SDL reads these attributes when it creates a window, so they have to be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.multisamplingCount);
}

// SDL falls back to drivers that show nothing when no display answers; those only count when asked for.
bool displayLess(const char* driver) {
    // A null driver name counts as a real display here; only the two named drivers can make this
    // true.
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !asked || std::strcmp(asked, driver) != 0;
}

// In the order top, left, bottom, right: 4 pixels are added across and 40 down.
constexpr WindowBorders TYPICAL_FRAME{32, 2, 8, 2};

// On success the caller owes one SDL_QuitSubSystem with the same flags; on failure nothing is left
// to undo. `error` may be null.
bool startVideo(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); displayLess(driver)) {
        if (error) *error = std::string("no display (SDL found only its '") + driver + "' driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL looks at this hint when a texture is created, so it is set before any renderer exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; mouse events made up from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    return true;
}

// The Android back key shares Back with Escape, and the keypad's Enter counts as Enter. Keys
// without an engine meaning become Unknown, which `key` drops.
KeyCode keyCode(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    default:
        return KeyCode::Unknown;
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, const Chooser& choose,
                                           const GLContextAttrs& surface, std::string* error) {
    if (!startVideo(error)) return nullptr;
    requestSurface(surface);
    SDL_Rect r{0, 0, 1280, 720};
    // The usable area leaves out taskbars and docks. If it cannot be read the whole display
    // serves, and failing that the 1280 × 720 set above.
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
    const DesktopRect usable{r.x, r.y, r.w, r.h};
    // The frame is not known before the window shows: a new window is sized and centred for a usual frame.
    WindowPlacement p = choose(usable, TYPICAL_FRAME);
    if (!p.positioned) {
        const WindowBorders f = TYPICAL_FRAME;
        // The frame's width is taken off first so that frame and client area are centred together.
        // An 800 × 400 window on a usable 1280 × 720 area at the origin gets x = (1280 - 4 - 800)
        // / 2 = 238 and y = (720 - 40 - 400) / 2 = 140. A window larger than the area starts at
        // its top-left corner, not above or left of it.
        p.x = usable.x + std::max(0, (usable.width - f.left - f.right - p.width) / 2);
        p.y = usable.y + std::max(0, (usable.height - f.top - f.bottom - p.height) / 2);
        p.positioned = true;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), p.x, p.y, p.width, p.height,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        if (error) *error = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The limit never exceeds the size asked for: a 200 × 100 window may have a 200 × 100 minimum,
    // while a 1280 × 720 one can shrink to 320 × 180.
    SDL_SetWindowMinimumSize(w, std::min(p.width, 320), std::min(p.height, 180));
    SDL_ShowWindow(w);
    // Gives the window manager a moment (a fifth of a second at most) to frame and place the window.
    WindowBorders b;
    bool framed = false;
    Placing placing;
    for (int i = 0; i < 20 && !framed; ++i) {
        SDL_PumpEvents();
        // All-zero borders are taken as "not framed yet", so a window that never gets a frame
        // waits the full 20 rounds of 10 ms.
        framed = SDL_GetWindowBordersSize(w, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
                 (b.top | b.left | b.bottom | b.right) != 0;
        if (!framed) SDL_Delay(10);
    }
    // A place is what the window asked for. Window managers and SDL differ in what they report back
    // (the frame's corner, the client area's, ...): the first report tells the offset, which comes off
    // every place read back, so a saved place opens the window where it was (see pumpEvents).
    placing = {true, p.x, p.y};
    // From here the object owns the window and the video subsystem, and its destructor releases
    // both. The constructor is private, which rules out make_unique.
    std::unique_ptr<SdlWindow> window(new SdlWindow(w));
    window->place_ = placing;
    // No move report has been handled yet, so the offsets are still 0 and this first note holds
    // SDL's position as it stands. It comes before the fullscreen switch so that there is a
    // windowed placement to go back to.
    window->noteWindowedPlacement();
    if (p.fullscreen) window->setFullscreen(true);
    return window;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           const GLContextAttrs& surface, std::string* error) {
    return open(
        title,
        [width, height](const DesktopRect&, const WindowBorders&) {
            // `positioned` stays false, so the other overload ignores the zero corner and centres
            // the window.
            return WindowPlacement{0, 0, width, height};
        },
        surface, error);
}

// The starting size lets pumpEvents tell a real size change from a report of the size already
// known.
SdlWindow::SdlWindow(SDL_Window* window) : window_(window) { SDL_GetWindowSize(window_, &width_, &height_); }

SdlWindow::~SdlWindow() {
    // The window goes first, as it needs the video subsystem that the next line shuts down.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Stores the window's present place and size for `placement`, with the report offset taken off.
// While fullscreen it does nothing, so the desktop-sized window never overwrites the windowed
// placement.
void SdlWindow::noteWindowedPlacement() {
    if (fullscreen_) return;
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    p.x -= offsetX_;
    p.y -= offsetY_;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    p.positioned = true;
    windowed_ = p;
}

WindowPlacement SdlWindow::placement() const {
    WindowPlacement p = windowed_;
    p.fullscreen = fullscreen_;
    return p;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    // Must run before the switch and before `fullscreen_` changes: going fullscreen, it saves the
    // last windowed place; coming back, `fullscreen_` is still true and the call does nothing.
    noteWindowedPlacement();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning("window: cannot switch fullscreen %s (%s)", on ? "on" : "off", SDL_GetError());
        // The flag keeps its old value when SDL refuses, so it still matches the window.
        return;
    }
    fullscreen_ = on;
}

bool SdlWindow::setIcon(const std::string& pngPath) {
    SDL_Surface* icon = IMG_Load(pngPath.c_str());
    if (!icon) {
        logWarning("window: no icon from %s (%s)", pngPath.c_str(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL_SetWindowIcon keeps its own copy of the picture, so the surface can be freed at once.
    SDL_FreeSurface(icon);
    return true;
}

void SdlWindow::key(View& view, int sym, int mod, bool pressed, bool repeat) {
    const bool alt = (mod & KMOD_ALT) != 0;
    // Only the first press toggles; a held F11 would otherwise flip the window back and forth with
    // each repeat.
    if (pressed && !repeat && (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)))) {
        setFullscreen(!fullscreen_);
        return;
    }
    const KeyCode code = keyCode(sym);
    // With Alt held no key reaches the view, so the release of Enter after Alt+Enter is not taken
    // as a plain Enter.
    if (code == KeyCode::Unknown || alt) return;
    // Held keys repeat only where repeating means something: moving the focus.
    const bool moves = code == KeyCode::Tab || code == KeyCode::Left || code == KeyCode::Right || code == KeyCode::Up ||
                       code == KeyCode::Down;
    if (repeat && !moves) return;
    view.handleKey({code, pressed, (mod & KMOD_SHIFT) != 0});
}

// Empties SDL's queue in one go. A quit request only clears the result; the events behind it are
// still delivered.
bool SdlWindow::pumpEvents(View& view, const WindowEvents& events) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Mouse touches use this 0 as their finger id; the finger cases replace it.
        intptr_t id = 0;
        float x = 0, y = 0;
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(view, e.key.keysym.sym, e.key.keysym.mod, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                if (events.onBackground) events.onBackground(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (events.onBackground) events.onBackground(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (events.onFocus) events.onFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (events.onFocus) events.onFocus(true);
                break;
            case SDL_WINDOWEVENT_MOVED:
                // The first report after opening says how SDL's position relates to the place asked for.
                if (place_.pending) {
                    place_.pending = false;
                    // If 100, 80 was asked for and the first report says 102, 112, the offset is
                    // 2, 32. A later report of 302, 212 is then stored as 300, 180. The offset
                    // must be set before the note below, which subtracts it.
                    offsetX_ = e.window.data1 - place_.askedX;
                    offsetY_ = e.window.data2 - place_.askedY;
                }
                noteWindowedPlacement();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (e.window.data1 <= 0 || e.window.data2 <= 0) break;
                // Repeated reports of the same size stop here, so the view and the callback hear
                // of each size once.
                if (e.window.data1 == width_ && e.window.data2 == height_) break;
                width_ = e.window.data1;
                height_ = e.window.data2;
                noteWindowedPlacement();
                // The view is told before the callback runs, so a callback that lays things out
                // finds the new frame size there.
                view.setFrameSize({static_cast<float>(width_), static_cast<float>(height_)});
                if (events.onResized) events.onResized(width_, height_);
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // `mouseDown_` pairs each begin with one end: a second press while the button is down
            // is ignored, and moves or releases without a begin are dropped below.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID || mouseDown_) break;
            mouseDown_ = true;
            x = static_cast<float>(e.button.x);
            y = static_cast<float>(e.button.y);
            view.handleTouchesBegin(1, &id, &x, &y);
            break;
        case SDL_MOUSEMOTION:
            if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
            x = static_cast<float>(e.motion.x);
            y = static_cast<float>(e.motion.y);
            view.handleTouchesMove(1, &id, &x, &y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            x = static_cast<float>(e.button.x);
            y = static_cast<float>(e.button.y);
            view.handleTouchesEnd(1, &id, &x, &y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Finger coordinates are 0..1 of the window; ids above 0 keep them apart from the mouse.
            id = static_cast<intptr_t>(e.tfinger.fingerId) + 1;
            // A finger at 0.5 in a window 1280 wide lands at x = 640, the same scale as the mouse
            // positions.
            x = e.tfinger.x * static_cast<float>(width_);
            y = e.tfinger.y * static_cast<float>(height_);
            if (e.type == SDL_FINGERDOWN) view.handleTouchesBegin(1, &id, &x, &y);
            else if (e.type == SDL_FINGERMOTION) view.handleTouchesMove(1, &id, &x, &y);
            else view.handleTouchesEnd(1, &id, &x, &y);
            break;
        default:
            break;
        }
    }
    return open;
}

} // namespace stage
