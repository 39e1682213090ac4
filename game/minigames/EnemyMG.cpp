#include "game/minigames/EnemyMG.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {
// A colour or opacity channel for a health ratio; a spent enemy gives 0, never a wrapped value.
uint8_t channel(float ratio) { return static_cast<uint8_t>(std::clamp(ratio * 255.0f, 0.0f, 255.0f)); }
} // namespace

EnemyMG* EnemyMG::createWithSpriteName(const std::string& fileName) { return stage::createWithInit<EnemyMG>(fileName); }

bool EnemyMG::init(const std::string& fileName) {
    if (!Node::init()) return false;
    sprite = stage::Sprite::create(fileName);
    addChild(sprite);
    return true;
}

bool EnemyMG::gotHit(float damage) {
    health -= damage;
    const float r = health / 100.0f;
    if (tintOnHit) {
        const uint8_t gb = channel(r);
        sprite->setColor(stage::Color3B{255, gb, gb});
    }
    if (fadeOnHit) {
        sprite->setOpacity(channel(r));
        if (r < 0.2f) health = -2.0f;
    }
    return health < 0.0f;
}

void EnemyMG::update(float) {}
