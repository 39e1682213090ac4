#pragma once

#include "engine/scene/Node.h"

namespace stage {

/// A full-window grouping node: content size = window size in points at creation, anchor (0, 0),
/// no cascading of opacity or colour (turn it on with `setCascadeOpacityEnabled`).
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  protected:
    Layer();
    template <class T, class... A> friend T* createWithInit(A&&...);
};

} // namespace stage
