// Files the pack takes as they are: the two fonts from the system's font packages and the shine shader.
#include "content/PackWriter.h"
#include "content/PngFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace content {
namespace {

// The candidates are tried in list order, so the preferred font comes first. The target is a path
// inside the pack and also names the job; the package name appears only in the message printed
// when no candidate opens.
struct FontSource {
    const char* target;
    const char* package;
    std::vector<const char*> candidates;
};

// The first candidate that opens decides the result. Its bytes go to the pack unchanged, and a
// failed write is returned as the failure of the job instead of moving on to the next candidate.
bool copyFont(PackWriter& pack, const FontSource& f) {
    for (const char* path : f.candidates) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return writeFile(pack.path(f.target), bytes);
    }
    // The message quotes the first candidate, so an entry in the font table needs at least one
    // path.
    std::fprintf(stderr, "lumaro-content: %s: no source font found (install the Debian package %s; looked at %s)\n",
                 f.target, f.package, f.candidates.front());
    return false;
}

// The two varyings must keep the names and types that the fragment shader declares, or the pair
// will not link.
const char* const kShineVertex = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// A band of light that sweeps across the sprite every u_gtime seconds, tinted by u_color.
const char* const kShineFragment = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_time;
uniform float r_inTime;
uniform float u_gtime;
uniform vec4 u_color;
void main() {
    vec4 base = texture2D(u_texture, v_texCoord) * v_color;
    float phase = mod(u_time, u_gtime) / max(r_inTime, 0.001);
    float band = 1.0 - smoothstep(0.0, 0.12, abs(v_texCoord.x + v_texCoord.y * 0.5 - phase * 1.5 + 0.25));
    gl_FragColor = vec4(base.rgb + u_color.rgb * u_color.a * band * base.a, base.a);
}
)";

} // namespace

void addExtraJobs(PackWriter& pack) {
    // Static, because the font jobs hold references into this table, and those must stay valid
    // after the function has returned.
    static const FontSource fonts[] = {
        {"fonts/Dimbo Regular.ttf",
         "fonts-comfortaa",
         {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
          "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"}},
        {"fonts/mplus-1p-bold.ttf", "fonts-mplus", {"/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf"}},
    };
    // The lambda captures the table entry itself through the reference f, not a copy. The pack is
    // held by reference too and has to outlive its jobs.
    for (const FontSource& f : fonts) pack.add(f.target, [&pack, &f] { return copyFont(pack, f); });
    pack.add("res/shader/SpriteShine.vsh",
             [&pack] { return writeFile(pack.path("res/shader/SpriteShine.vsh"), std::string(kShineVertex)); });
    pack.add("res/shader/SpriteShine.fsh",
             [&pack] { return writeFile(pack.path("res/shader/SpriteShine.fsh"), std::string(kShineFragment)); });
}

} // namespace content
