#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace stage {
class Node;
class Scene;
class ScrollView;
} // namespace stage

/// The level map of the current building ("CurrentBuilding"): a wide animated background in a
/// horizontal scroll view, with fifteen level buttons and pets placed on the background's bones
/// "button<n>" and "Pet<n>". Levels up to one past the completed count can be started; later ones
/// are disabled (drawn grey) and their pets grey-scale. The first visit in a run plays a scrolling
/// tour, later visits open at the player's progress. Rebuilt from the saved progress on every visit.
/// Main thread only.
class SelectLevelScene : public stage::Layer {
  public:
    /// A new scene holding one SelectLevelScene; null when the layer cannot be made.
    static stage::Scene* createScene();
    static SelectLevelScene* create();
    /// Builds the scene. A background skeleton that does not load leaves an empty map (logged) whose
    /// buttons all sit at its origin. Always true once the layer itself initialised.
    bool init() override;
    void createButtons();
    void createPets();
    /// Starts the play scene with `level` (1 … 15): stores it in GameSharedData::lvl, fades to the
    /// play scene, clicks and sends the analytics event "Level_<building>_<level>".
    static void buttonCallback(int level);

    /// Replaces what makes the play scene a chosen level starts (for tests); empty restores
    /// GameScene::createScene. A factory that gives null leaves the level select showing.
    using PlaySceneFactory = std::function<stage::Scene*()>;
    static void setPlaySceneFactory(PlaySceneFactory factory);

    /// The level map (a skeleton node when it loaded, else an empty node); child of `scrollView`.
    stage::Node* background = nullptr;
    stage::ScrollView* scrollView = nullptr;

  protected:
    SelectLevelScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    void chooseLevel(int level);
    void goBack();

    // Set by the first choice (a level or back), so a second tap in the same frame does not leave again.
    bool leaving_ = false;
};
