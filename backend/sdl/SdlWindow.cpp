#include "backend/sdl/SdlWindow.h"

#include "engine/director/View.h"

#include <SDL.h>

namespace stage {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("cannot start SDL video (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches arrive as finger events; mouse events made up from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        if (error) *error = std::string("cannot open a window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(w, width, height));
}

SdlWindow::SdlWindow(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::pumpEvents(View& view, const std::function<void(bool)>& onBackground) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        intptr_t id = 0;
        float x = 0, y = 0;
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) open = false;
            break;
        case SDL_WINDOWEVENT:
            if (onBackground && e.window.event == SDL_WINDOWEVENT_MINIMIZED) onBackground(true);
            if (onBackground && e.window.event == SDL_WINDOWEVENT_RESTORED) onBackground(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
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
            x = e.tfinger.x * static_cast<float>(width_);
            y = e.tfinger.y * static_cast<float>(height_);
            if (e.type == SDL_FINGERDOWN) view.handleTouchesBegin(1, &id, &x, &y);
            else if (e.type == SDL_FINGERMOTION) view.handleTouchesMove(1, &id, &x, &y);
            else view.handleTouchesEnd(1, &id, &x, &y);
            break;
        default: break;
        }
    }
    return open;
}

} // namespace stage
