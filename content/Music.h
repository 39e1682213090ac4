#pragma once
// The two background pieces: a calm one for the menus and a livelier one for play. Both loop.
#include "content/SoundFont.h"

namespace content {

Score homeMusic();
Score playMusic();

} // namespace content
