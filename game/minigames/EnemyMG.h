#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace stage {
class Sprite;
}

/// A germ or a wax piece of the spot-cleaning games. The node has no size of its own; its picture
/// is the child `sprite`. Its tag holds its wandering speed (3 or 4, times 60 units a second).
class EnemyMG : public stage::Node {
  public:
    /// Null when allocation fails.
    static EnemyMG* createWithSpriteName(const std::string& fileName);
    using stage::Node::init;
    bool init(const std::string& fileName);

    /// Takes `damage` off `health` and shows it: toward red (`tintOnHit`) and/or fading
    /// (`fadeOnHit`, which also finishes a piece below 20 % health at once). True when finished
    /// (health below 0).
    bool gotHit(float damage);
    void update(float dt) override;

    float health = 100.0f;
    stage::Sprite* sprite = nullptr;
    bool tintOnHit = true;
    bool fadeOnHit = false;

  protected:
    EnemyMG() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
