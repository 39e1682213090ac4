#pragma once
// Short pieces played on the soundfont: the rewards (chimes, the win fanfare, the "done" dings) and the
// toys that are instruments (xylophone, drum, music-box doll, surprise egg).
#include "content/SoundFont.h"

#include <functional>
#include <map>
#include <string>

namespace content {

/// Scores by name under res/Sounds/ (without ".mp3"); none of them loops.
const std::map<std::string, std::function<Score()>>& jingleScores();

} // namespace content
