#pragma once
#include "engine/scene/Layer.h"
#include <cstdint>
#include <string>
#include <vector>

class InGameUI;
class Panel;

namespace stage {
class Scene;
class SkeletonAnimation;
class Sprite;
} // namespace stage

/// The play scene of a level: one of four kinds (hospital, kitchen, playground, toilet) built around
/// the level's pet. It counts the tools' completion events, asks for food in the kitchen, celebrates
/// for 3.5 s when the kind is done and opens the next kind; the toilet, last of a level, records the
/// level as completed and returns to level select. Main thread only.
///
/// A level starts with `GameSharedData::lvl` and `sceneType` set and
/// `Director::replaceScene(TransitionFade::create(t, GameScene::createScene()))`.
class GameScene : public stage::Layer {
  public:
    enum SCENE_TYPE : int32_t {
        SCENE_HOSPITAL = 0,
        SCENE_KITCHEN = 1,
        SCENE_PLAYGROUND = 2,
        SCENE_TOILET = 3,
    };

    /// Seconds from the end of a kind to the next scene.
    static constexpr float CELEBRATION_TIME = 3.5f;
    /// Number of help pointers every play scene renews.
    static constexpr int HELP_POINTER_COUNT = 11;

    /// A new scene holding a new GameScene of the kind in `GameSharedData::sceneType`; null (logged)
    /// when the layer cannot be built.
    static stage::Scene* createScene();
    static GameScene* create();
    ~GameScene() override;

    /// The scene never schedules per-frame updates; the hook is empty.
    void update(float dt) override;
    /// Lays out the pause button, panel, pet and shadow, renews the help pointers, installs the
    /// listeners and fills the kind (`SetupScene`). A kind left without any tool (a hospital whose
    /// complaint codes are all unknown) ends at once. Missing content is logged, listed in
    /// `missingContent` and leaves empty nodes; when the pet or every tool of the kind did not load, the
    /// scene cannot be played: it goes back to the level map after a second, without counting the
    /// level. False only when the pet or the panel node cannot be allocated.
    bool init() override;
    /// Drops the old help pointers and adds `HELP_POINTER_COUNT` fresh ones (arrow mode, no delay).
    void initHelp();
    /// "__cc_Action_Event_Finished" → completion count; "EVENT_END" → `sceneComplete`.
    void initListener();
    /// Fills the scene with one kind's background, tools and pet poses (SetupScene.cpp).
    void SetupScene(SCENE_TYPE type);
    /// Shows the pet's next food wish in its bubble, or ends the meal and switches the tissue on.
    void petAskForFood();
    /// Dances, cheers, sparkles, hides the panel and 3.5 s later opens the next kind (or level select
    /// after the toilet). Runs at most once per scene.
    void sceneComplete();

    stage::SkeletonAnimation* pet = nullptr;
    Panel* panel = nullptr;
    int32_t completedProps = 0;
    stage::Sprite* foodPopUp = nullptr;
    /// The pause button (child of the layer).
    InGameUI* pauseButton = nullptr;
    /// The skeletons this scene needed that did not load (the pet's files, tool bases), in order.
    std::vector<std::string> missingContent;

  protected:
    GameScene() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    /// One completion event from a tool.
    void onPropCompleted();
    /// Runs `CELEBRATION_TIME` after `sceneComplete` with the finished kind.
    void levelEnd(int32_t finishedKind);
    /// Plays "res/Sounds/<event>.mp3" whenever a pet animation fires an event.
    void installPetSoundListener();
    bool completing_ = false;
};
