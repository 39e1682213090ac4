#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace stage {

/// The decoders the SDL backend loads content with, for tools that must know in advance that a file
/// will load: a picture the way the renderer reads it, a whole sound the way the audio device reads it,
/// a font the way the text rasteriser opens it. Holds what they need while it lives: SDL2_ttf, and the
/// mixer (opened on the silent dummy output when nobody has opened it). Main thread only.
class SdlDecoders {
  public:
    SdlDecoders();
    ~SdlDecoders();
    SdlDecoders(const SdlDecoders&) = delete;
    SdlDecoders& operator=(const SdlDecoders&) = delete;

    /// Decodes a picture file to an RGBA8 surface (straight alpha) the caller frees; null with `*error` set.
    static SDL_Surface* loadSurface(const std::string& path, std::string* error);
    /// Decodes a picture file to tightly packed RGBA8 (straight alpha). False with `*error` set. The
    /// picture calls may run on several threads at once while an SdlDecoders exists.
    static bool decodePicture(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                              std::string* error);
    /// Frees what SDL keeps for a thread (its error text); a thread that decoded calls it before it ends.
    static void threadDone();
    /// Decodes a picture file as `decodePicture` does and keeps only its size.
    [[nodiscard]] static bool checkPicture(const std::string& path, int& width, int& height, std::string* error);
    /// False when the mixer could not be opened at all: sounds cannot be decoded here (`mixerError`).
    bool canDecodeSounds() const { return mixerReady_; }
    const std::string& mixerError() const { return mixerError_; }
    /// Decodes a whole sound file; the seconds of sound it holds, or nullopt with `*error` set.
    [[nodiscard]] std::optional<double> decodeSound(const std::string& path, std::string* error) const;
    /// Opens a font and draws the printable ASCII characters with it. False with `*error` set.
    [[nodiscard]] bool checkFont(const std::string& path, std::string* error) const;

  private:
    bool ttfReady_ = false;
    bool mixerReady_ = false;
    bool mixerOpenedHere_ = false;
    bool audioInitedHere_ = false;
    std::string mixerError_;
};

} // namespace stage
