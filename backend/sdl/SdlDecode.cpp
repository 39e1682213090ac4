/*
 * Loads pictures, sounds and fonts through the SDL libraries and reports whether each worked. The
 * constructor starts the font library and looks for an open mixer, borrowing one if it exists and
 * otherwise trying to open its own. Flags remember which, so the destructor closes just what was
 * started here. The picture calls are static and share `loadSurface`, while the sound and font
 * calls depend on the flags set at construction.
 */
#include "backend/sdl/SdlDecode.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

namespace stage {

SdlDecoders::SdlDecoders() {
    IMG_Init(IMG_INIT_PNG); // before any thread decodes: the first use sets the decoder up
    ttfReady_ = TTF_Init() == 0;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Returns how many times the mixer has been opened, so zero means nobody has opened it.
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        mixerReady_ = true; // the game's output is open: decode into its format, as it does
        return;
    }
    // Nobody plays sound: open the silent output, only to decode with it.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Override priority beats a driver set in the environment; the reset below lets a later
        // audio start choose its driver normally.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        audioInitedHere_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    mixerOpenedHere_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    mixerReady_ = mixerOpenedHere_;
    if (!mixerReady_) mixerError_ = Mix_GetError();
}

SdlDecoders::~SdlDecoders() {
    if (mixerOpenedHere_) Mix_CloseAudio();
    // True exactly when the constructor got as far as `Mix_Init`; a borrowed mixer is left alone.
    if (!mixerReady_ || mixerOpenedHere_) Mix_Quit();
    if (audioInitedHere_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (ttfReady_) TTF_Quit();
}

SDL_Surface* SdlDecoders::loadSurface(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return nullptr;
    }
    // This layout has its bytes in R, G, B, A order on any machine. A surface already in it goes
    // straight to the caller; otherwise the original is freed and the converted copy is returned.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted && error) *error = std::string("cannot convert it to RGBA (") + SDL_GetError() + ")";
    return converted;
}

void SdlDecoders::threadDone() { SDL_TLSCleanup(); }

bool SdlDecoders::checkPicture(const std::string& path, int& width, int& height, std::string* error) {
    SDL_Surface* converted = loadSurface(path, error);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    SDL_FreeSurface(converted);
    return true;
}

bool SdlDecoders::decodePicture(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                                std::string* error) {
    SDL_Surface* converted = loadSurface(path, error);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    // The factors are widened before multiplying, so the byte count is not computed in `int`.
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A surface row may be padded, with `pitch` larger than width × 4, so rows are copied one by
    // one to pack them: a width of 3 takes 12 bytes from each row.
    for (int y = 0; y < height; ++y)
        std::copy_n(static_cast<uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                    static_cast<std::size_t>(width) * 4, rgba.data() + static_cast<std::size_t>(y) * width * 4);
    SDL_FreeSurface(converted);
    return true;
}

std::optional<double> SdlDecoders::decodeSound(const std::string& path, std::string* error) const {
    if (!mixerReady_) {
        if (error) *error = "the mixer cannot be opened (" + mixerError_ + ")";
        return std::nullopt;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return std::nullopt;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The chunk was converted to the mixer's format on load, so its byte count means time only in
    // that format: 352800 bytes / 4 / 44100 Hz = 2 s.
    Mix_QuerySpec(&frequency, &format, &channels);
    const int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const double seconds = frequency > 0 && bytesPerFrame > 0
                               ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency
                               : 0;
    Mix_FreeChunk(chunk);
    return seconds;
}

bool SdlDecoders::checkFont(const std::string& path, std::string* error) const {
    if (!ttfReady_) {
        if (error) *error = std::string("SDL2_ttf cannot start (") + TTF_GetError() + ")";
        return false;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
    if (!font) {
        if (error) *error = TTF_GetError();
        return false;
    }
    std::string ascii;
    for (char c = ' '; c < '~'; ++c) ascii += c;
    // Drawing tests more than opening does, since a font that opens may still fail to render.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, ascii.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn && error) *error = std::string("cannot draw text with it (") + TTF_GetError() + ")";
    const bool ok = drawn != nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    TTF_CloseFont(font);
    return ok;
}

} // namespace stage
