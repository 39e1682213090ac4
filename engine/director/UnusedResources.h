#pragma once

namespace stage {

/// Lets go of what no running node uses: particle files, skeleton data and atlases, the pictures of
/// sprite frames only the frame cache holds, textures nothing holds (the pages of atlases still loaded
/// stay), and sounds that are neither preloaded, playing, nor played since the previous scene change. Whatever a node
/// still holds stays, so the scene that is running reloads nothing. Remembered load failures stay too.
///
/// The director calls it once the scene it replaced is gone; call it by hand only between scenes.
/// Main thread only.
void releaseUnusedResources();

} // namespace stage
