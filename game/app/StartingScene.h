#pragma once

#include "engine/scene/Scene.h"

/// The first screen while the title screen is not part of the game yet: a plain scene that starts the
/// menu music as the title screen will.
class StartingScene : public stage::Scene {
public:
    static StartingScene* create();
    bool init() override;
    void onEnter() override;

protected:
    StartingScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);
};
