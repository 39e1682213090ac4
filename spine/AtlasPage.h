#pragma once

#include <string>

namespace spine {

/// One texture page of an atlas. Owned by Atlas.
struct AtlasPage {
    enum class Filter {
        Nearest,
        Linear,
        MipMap,
        MipMapNearestNearest,
        MipMapLinearNearest,
        MipMapNearestLinear,
        MipMapLinearLinear
    };
    enum class Wrap { ClampToEdge, Repeat };

    std::string name;        ///< Image file name as written in the atlas.
    std::string texturePath; ///< name resolved against the atlas file's folder.
    std::string format = "RGBA8888";
    int width = 0, height = 0; ///< Pixels; 0 when the atlas gives no size.
    Filter minFilter = Filter::Nearest, magFilter = Filter::Nearest;
    Wrap uWrap = Wrap::ClampToEdge, vWrap = Wrap::ClampToEdge;
    bool pma = false; ///< Premultiplied alpha.
    /// Set by the TextureLoader (the engine's texture); the runtime never looks inside.
    void* rendererObject = nullptr;
};

} // namespace spine
