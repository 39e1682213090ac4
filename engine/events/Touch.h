#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace stage {

/// One finger on the screen. Locations are in world points (y up), already converted by the view.
/// The same Touch object is passed to every phase of one finger's contact.
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    /// Location at the previous event of this touch (equals the location at began).
    Vec2 getPreviousLocation() const { return previous_; }
    /// Location when the finger came down.
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    /// Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location);

  private:
    Touch() = default;
    bool init(int id, const Vec2& location);
    template <class T, class... A> friend T* createWithInit(A&&...);

    int id_ = 0;
    Vec2 location_, previous_, start_;
};

} // namespace stage
