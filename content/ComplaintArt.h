#pragma once
// Pictures of what the pet suffers from (thorns, rash, lice, mud ...) and of what the tools leave behind
// (cream, plasters, stitches). Shared by the pet and the mouth close-up.
#include "content/Canvas.h"

#include <string>

namespace content {

/// The picture of one attachment key ("Thorn", "sunny plast", "insects2", ...); null for an unknown key.
CanvasPtr complaintPicture(const std::string& key);

} // namespace content
