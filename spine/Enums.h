#pragma once

namespace spine {

/// How a bone takes its parent's world transform. Translation is always inherited in full.
enum class Inherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

/// Slot blend modes. The renderer maps them to source/destination factors.
enum class BlendMode { Normal, Additive, Multiply, Screen };

enum class PositionMode { Fixed, Percent };
enum class SpacingMode { Length, Fixed, Percent, Proportional };
enum class RotateMode { Tangent, Chain, ChainScale };

/// What updateWorldTransform does with physics constraints: skip them, reset them, simulate, or apply the
/// current offsets without simulating.
enum class Physics { None, Reset, Update, Pose };

enum class AttachmentType { Region, Mesh, LinkedMesh, BoundingBox, Path, Point, Clipping };

/// Playback modes of sequence keys.
enum class SequenceMode { Hold, Once, Loop, Pingpong, OnceReverse, LoopReverse, PingpongReverse };

} // namespace spine
