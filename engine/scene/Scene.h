#pragma once

#include "engine/scene/Node.h"

namespace stage {

/// The root of a drawn tree. Its content size is the window size in points at creation; anchor (0, 0);
/// it does not cascade opacity or colour.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene();
    template <class T, class... A> friend T* createWithInit(A&&...);
};

} // namespace stage
