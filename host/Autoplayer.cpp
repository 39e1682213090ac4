/*
 * Plays the game through synthetic touches, one frame at a time. `step` advances the gesture under
 * way, counts down a wait, or asks `decide` for the next job, which looks for mini-games, then
 * menus, popups and the play scene. A job becomes one gesture through `tap`, `press` or `drag`: a
 * closure called with a rising tick until it returns false, so a decision spans many frames. Play
 * ends when the level map returns after a level, a scene outlasts its frame limit, or content is
 * missing.
 */
#include "host/Autoplayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemImage.h"
#include "game/data/GameSharedData.h"
#include "game/data/PlayerPrefs.h"
#include "game/menus/HomeScene.h"
#include "game/menus/SelectBuildingScene.h"
#include "game/menus/SelectLevelScene.h"
#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGame.h"
#include "game/minigames/MiniGameX.h"
#include "game/props/ActionProp.h"
#include "game/props/DraggablePartSprite.h"
#include "game/scene/GameScene.h"
#include "game/scene/Panel.h"
#include "game/ui/PopupDelegates.h"
#include "spine/Attachment.h"
#include "spine/Bone.h"
#include "spine/Slot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumaro_host {
namespace {

using stage::Node;
using stage::Vec2;

// The autoplayer's own finger: far from the small ids a mouse or a script uses.
constexpr intptr_t FINGER = 4242;
// Where PUT_ON_PLATE waits for the picked item, in the tool's parent space.
const Vec2 PLATE_POINT(130.0f, 400.0f);
// Menus bounce in; touching them before they settle is wasted.
constexpr long MENU_SETTLE_FRAMES = 120;
constexpr int LEVELS_PER_BUILDING = 15;
// Frames between the answer to a tap and the next tap in tap-to-place play.
constexpr int PRESS_PAUSE = 15;

// A node's own flag stays true when an ancestor is hidden, so the whole chain up to the root is
// asked. Null counts as shown.
bool shownInTree(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Depth first, each parent before its children, appending to what `out` already holds. The
// pointers are not retained; a gesture that outlives the frame must name its nodes in `uses`.
template <class T> void collect(Node* node, std::vector<T*>& out) {
    if (!node) return;
    if (T* t = dynamic_cast<T*>(node)) out.push_back(t);
    for (Node* child : node->getChildren()) collect(child, out);
}

template <class T> T* findFirst(Node* node) {
    std::vector<T*> all;
    collect(node, all);
    return all.empty() ? nullptr : all.front();
}

Vec2 worldOf(const Node* node, Vec2 local) { return node->convertToWorldSpace(local); }
Vec2 centreOf(const Node* node) {
    const stage::Size s = node->getContentSize();
    return worldOf(node, Vec2(s.width / 2, s.height / 2));
}
Vec2 boneWorld(const DraggablePart* part, const spine::Bone* bone) {
    return worldOf(part, Vec2(bone->worldX, bone->worldY));
}
Vec2 petBoneWorld(const stage::SkeletonAnimation* pet, const spine::Bone* bone) {
    // The tools compare in the pet's parent space with position + bone · scale; match that.
    const Vec2 inParent = pet->getPosition() + Vec2(bone->worldX * pet->getScaleX(), bone->worldY * pet->getScaleY());
    return pet->getParent() ? pet->getParent()->convertToWorldSpace(inParent) : inParent;
}
// Where the finger must be for the part's tip to land on `target` (world).
Vec2 fingerFor(const DraggablePart* part, Vec2 target) {
    // The finger holds `mainBone` while `targetBone` does the work, so the gap between them is
    // taken off the target. With the main bone at (100, 50) and the tip at (130, 90) the gap is
    // (30, 40), and a target of (300, 400) puts the finger at (270, 360).
    const Vec2 offset = boneWorld(part, part->targetBone) - boneWorld(part, part->mainBone);
    return target - offset;
}

std::string shortName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool attachmentNameContains(const spine::Slot* slot, const std::string& part) {
    return slot && slot->attachment() && slot->attachment()->name().find(part) != std::string::npos;
}

// The pet bone the tool's current step works on; null for steps that are not a drag onto the pet.
const spine::Bone* stepTarget(const ActionProp* tool, std::string* name) {
    // Needs a valid step and a pet; `usable` has checked both before `playTool` or `tapTool` gets
    // here.
    const ActionOperation& op = tool->operations[tool->currentStep];
    stage::SkeletonAnimation* pet = tool->pet;
    auto found = [&](const std::string& n) -> const spine::Bone* {
        *name = n;
        return pet->findBone(n);
    };
    switch (op.type) {
    case ActionOperation::APPLY_TO_BONE:
        return found(op.boneName + "1");
    case ActionOperation::SWAP_ATTACHMENT:
        // A bone is still to be done while its slot's attachment name contains the bone name. For
        // "spot", once the attachment in slot "spot1" is named otherwise, "spot2" is the next
        // candidate. Null when none of the five qualifies.
        for (int i = 1; i <= 5; ++i) {
            const std::string n = op.boneName + std::to_string(i);
            if (pet->findBone(n) && attachmentNameContains(pet->findSlot(n), op.boneName)) return found(n);
        }
        return nullptr;
    case ActionOperation::RUB_OFF:
    case ActionOperation::RUB_ON: {
        // Remembers the first numbered bone that exists, as a fallback. If no spot has work left
        // but the step has not moved on, rubbing continues there; it stays null when the pet has
        // none of the eight.
        const spine::Bone* first = nullptr;
        std::string firstName;
        for (int i = 1; i <= 8; ++i) {
            const std::string n = op.boneName + std::to_string(i);
            const spine::Bone* bone = pet->findBone(n);
            if (!bone) continue;
            if (!first) first = bone, firstName = n;
            const spine::Slot* slot = pet->findSlot(n);
            // Rubbing off has work left while the slot still shows an attachment; rubbing on has
            // work left while its alpha is below 1. A missing slot counts as done in both cases.
            const bool left = op.type == ActionOperation::RUB_OFF ? slot && slot->attachment()
                                                                  : slot && slot->color.a < 1.0f;
            if (left) return found(n);
        }
        *name = firstName;
        return first;
    }
    default:
        return nullptr;
    }
}

} // namespace

Autoplayer::Autoplayer(uint64_t seed, long sceneFrameLimit, bool tapsOnly)
    : rng_(static_cast<std::mt19937::result_type>(seed)), sceneFrameLimit_(sceneFrameLimit), tapsOnly_(tapsOnly) {}

bool Autoplayer::step(long frame, stage::View& view) {
    view_ = &view;
    frame_ = frame;
    if (levelDone_ || gaveUp_ || !missing_.empty()) return false;
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    // A finger still down is lifted at its last point before the gesture is dropped, so the next
    // gesture starts with a fresh touch.
    if (scene != scene_) {
        // Whatever was under way belonged to the scene that left.
        if (fingerDown_) up(finger_);
        endGesture();
        waitFrames_ = 0;
        scene_ = scene;
        // The reference keeps the scene's address from being reused, so comparing pointers cannot
        // mistake a new scene for this one.
        sceneHeld_ = stage::RefPtr<stage::Ref>(static_cast<stage::Ref*>(scene));
        sceneStart_ = frame;
        sceneKind_.clear();
    } else if (frame - sceneStart_ > sceneFrameLimit_) {
        // The limit counts from the scene's first frame: with a start at frame 500 and a limit of
        // 3000, frame 3500 still plays and frame 3501 gives up.
        stage::log("autoplay: frame %ld: giving up on the %s scene after %ld frames", frame,
                   sceneKind_.empty() ? "unknown" : sceneKind_.c_str(), frame - sceneStart_);
        if (fingerDown_) up(finger_);
        endGesture();
        gaveUp_ = true;
        return false;
    }
    if (gesture_) {
        // The gesture is ended only after its closure has returned, because `endGesture` destroys
        // that closure.
        if (!gesture_(tick_++)) endGesture();
        return true;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return true;
    }
    if (scene) decide(scene);
    return !levelDone_ && missing_.empty();
}

// Lifts the finger, then lets go of the nodes and the scene held for the play. `view_` is set by
// `step`, so there must have been one for a touch to be sent.
void Autoplayer::finish() {
    if (fingerDown_ && view_) up(finger_);
    endGesture();
    sceneHeld_ = nullptr;
    scene_ = nullptr;
}

void Autoplayer::decide(stage::Scene* scene) {
    // Mini-games go first because one can sit inside a popup, and looking for popups earlier could
    // close it from under the game.
    if (playMiniGames(scene)) return;
    if (playMenus(scene)) return;
    if (levelDone_) return;
    // A popup (the pause panel) swallows the touches meant for the scene under it.
    if (closePopup(scene)) return;
    if (!playScene(scene)) waitFrames_ = 10;
}

// --- gestures -------------------------------------------------------------------------------------

void Autoplayer::down(Vec2 world) {
    const Vec2 px = view_->pointToScreen(world);
    view_->handleTouchesBegin(1, &FINGER, &px.x, &px.y);
    ++touches_;
    fingerDown_ = true;
    // Kept in world space so that a gesture cut short can still lift the finger where it last was.
    finger_ = world;
}

void Autoplayer::move(Vec2 world) {
    const Vec2 px = view_->pointToScreen(world);
    view_->handleTouchesMove(1, &FINGER, &px.x, &px.y);
    ++touches_;
    finger_ = world;
}

void Autoplayer::up(Vec2 world) {
    const Vec2 px = view_->pointToScreen(world);
    view_->handleTouchesEnd(1, &FINGER, &px.x, &px.y);
    ++touches_;
    fingerDown_ = false;
}

void Autoplayer::start(const std::string& decision, Gesture gesture, std::vector<Node*> uses) {
    stage::log("autoplay: frame %ld: %s", frame_, decision.c_str());
    // Gestures capture raw node pointers and run over many frames. Holding a reference until
    // `endGesture` keeps those pointers valid even if the game removes a node meanwhile.
    for (Node* n : uses) held_.emplace_back(static_cast<stage::Ref*>(n));
    gesture_ = std::move(gesture);
    tick_ = 0;
    // The first tick runs at once, so the finger goes down in the same frame as the decision.
    if (!gesture_(tick_++)) endGesture();
}

void Autoplayer::endGesture() {
    gesture_ = nullptr;
    held_.clear();
}

void Autoplayer::tap(const std::string& decision, Vec2 world) {
    start(decision, [this, world](int tick) {
        // Down at tick 0, up at tick 2, over at tick 30. Only a point is captured, so no node
        // needs holding.
        if (tick == 0) {
            down(world);
            return true;
        }
        if (tick == 2) up(world);
        return tick < 30; // let the tap's answer start before looking again
    });
}

// Touches one fixed point. The finger lifts at tick 2 at the earliest, then as soon as `hold` is
// reached or `done` is true. With `hold` 0 and `settle` 20 it lifts at tick 2 and ends at tick 22
// if nothing happens; if `done` turns true at tick 10 it ends at tick 25, after PRESS_PAUSE.
void Autoplayer::press(const std::string& decision, std::vector<Node*> uses, Vec2 world, int hold,
                       std::function<bool()> done, int settle) {
    int lifted = -1;
    int finished = -1;
    start(
        decision,
        [=, this](int tick) mutable {
            if (tick == 0) {
                down(world);
                return true;
            }
            if (lifted < 0) {
                // A tap lifts at once; a hold stays until the job is done.
                if (tick >= 2 && (tick >= hold || (done && done()))) {
                    up(world);
                    lifted = tick;
                }
                return true;
            }
            // Then a short look at what happened, as a child takes before the next tap.
            if (finished < 0 && done && done()) finished = tick;
            if (finished >= 0) return tick - finished < PRESS_PAUSE;
            return tick - lifted < settle;
        },
        std::move(uses));
}

// Puts the finger down at `grab`, glides to `to` in `glide` ticks, then follows `to` until `done`
// or until `hold` more ticks have passed. `done` is not asked during the glide. With `glide` 15
// and `hold` 60 the finger lifts at tick 76 at the latest, and `settle` ticks later the gesture
// ends.
void Autoplayer::drag(const std::string& decision, std::vector<Node*> uses, std::function<Vec2()> grab,
                      std::function<Vec2()> to, std::function<bool()> done, int hold, bool wiggle, int glide,
                      int settle) {
    const Vec2 from = grab();
    // A random starting point in the swing, drawn for every drag, rubbing or not. It comes from
    // the seeded generator, so the same seed and the same order of drags repeat it.
    const float phase = std::uniform_real_distribution<float>(0.0f, 6.2832f)(rng_);
    int lifted = -1;
    start(
        decision,
        [=, this](int tick) mutable {
            if (tick == 0) {
                down(from);
                return true;
            }
            if (lifted >= 0) return tick - lifted < settle;
            if (tick <= glide) {
                const float t = static_cast<float>(tick) / static_cast<float>(glide);
                // The target is asked anew each tick, so the glide still ends on it if it moves.
                // At tick 5 of a 20-tick glide the finger is a quarter of the way there.
                move(from + (to() - from) * t);
                return true;
            }
            if (done() || tick > glide + hold) {
                // Lifts where the last move left the finger; asking `to` again could give another
                // point and end the touch away from where the job was done.
                up(finger_);
                lifted = tick;
                return true;
            }
            // A rub swings 25 units to each side of this point, one full swing taking about 18
            // ticks (6.2832 / 0.35).
            Vec2 at = to();
            // Rubbing goes back and forth over the spot, well inside the tools' reach.
            if (wiggle) at.x += 25.0f * std::sin(phase + 0.35f * static_cast<float>(tick));
            move(at);
            return true;
        },
        std::move(uses));
}

// --- mini-games -----------------------------------------------------------------------------------

bool Autoplayer::playMiniGames(Node* root) {
    std::vector<MiniGameX*> xrays;
    collect(root, xrays);
    for (MiniGameX* game : xrays) {
        if (!shownInTree(game)) continue;
        for (DraggablePartSprite* part : game->parts) {
            if (!part->enabled || !part->sprite || !shownInTree(part)) continue;
            // Both points are in the part's own space, so they compare directly. A bone within one
            // unit of its place counts as placed and the next is tried.
            if (part->sprite->getPosition().distance(part->targetPoint) < 1.0f) continue;
            // Two presses place a bone: the first picks it up, and a later decision finds
            // `isTapHeld` true and taps the target instead.
            if (tapsOnly_) {
                auto placed = [part] { return !part->enabled; };
                if (part->isTapHeld()) press("tap its place", {part}, worldOf(part, part->targetPoint), 0, placed);
                else
                    press(
                        "tap x-ray bone", {part}, worldOf(part, part->sprite->getPosition()), 0,
                        [part] { return part->isTapHeld(); }, 20);
                return true;
            }
            drag(
                "snap x-ray bone onto its place", {part}, [part] { return worldOf(part, part->sprite->getPosition()); },
                [part] { return worldOf(part, part->targetPoint); },
                [part] { return part->sprite->getPosition().distance(part->targetPoint) < 1.0f || !part->enabled; }, 40,
                false);
            return true;
        }
        waitFrames_ = 10; // the game closes itself once every bone is placed
        return true;
    }
    std::vector<MiniGame*> boards;
    collect(root, boards);
    for (MiniGame* game : boards) {
        if (!shownInTree(game)) continue;
        DraggablePart* tool = game->tool;
        // Finished germs leave the list; the first one left is chased.
        auto alive = [game]() -> EnemyMG* {
            for (EnemyMG* e : game->enemies)
                if (e->getParent()) return e;
            return nullptr;
        };
        if (tapsOnly_ && tool && tool->mainBone && alive()) {
            if (!tool->isTapHeld()) {
                press(
                    "tap the mini-game tool", {game, tool}, boneWorld(tool, tool->mainBone), 0,
                    [tool] { return tool->isTapHeld(); }, 20);
                return true;
            }
            // A still finger on the germ: the tool follows it while it wanders.
            EnemyMG* target = alive();
            // The reference lets `gone` ask the germ for its parent after it has left the board; a
            // null parent is the sign that it is finished.
            stage::RefPtr<EnemyMG> keep(target);
            auto gone = [keep] { return keep->getParent() == nullptr; };
            const auto index = std::find(game->enemies.begin(), game->enemies.end(), target) - game->enemies.begin();
            // The finger stays down for at most 300 ticks. If the germ survives that, a later
            // decision presses again at its new position.
            press("hold on germ " + std::to_string(index + 1), {game, tool, target},
                  target->getParent()->convertToWorldSpace(target->getPosition()), 60 * 5, gone, 10);
            return true;
        }
        if (tool && tool->mainBone && alive()) {
            // They wander, so the aim is taken every frame.
            Vec2 last = boneWorld(tool, tool->mainBone);
            drag(
                "drag the mini-game tool over the germs", {game, tool},
                [tool] { return boneWorld(tool, tool->mainBone); },
                [tool, alive, last]() mutable {
                    if (EnemyMG* e = alive())
                        last = fingerFor(tool, e->getParent()->convertToWorldSpace(e->getPosition()));
                    return last;
                },
                [alive] { return alive() == nullptr; }, 60 * 30, false, 15, 10);
            return true;
        }
        // The close-ups: their care tools work on the close-up pet like the play scene's tools.
        std::vector<ActionProp*> care;
        collect(game, care);
        // Unusable tools are passed over, and the first one that starts a gesture ends the search,
        // since only one gesture runs at a time.
        for (ActionProp* t : care)
            if (shownInTree(t) && playTool(t)) return true;
        waitFrames_ = 10; // the game closes itself once everything is done
        return true;
    }
    return false;
}

// --- menus ----------------------------------------------------------------------------------------

bool Autoplayer::playMenus(Node* root) {
    const bool settled = frame_ - sceneStart_ >= MENU_SETTLE_FRAMES;
    if (HomeScene* home = findFirst<HomeScene>(root)) {
        sceneKind_ = "home";
        std::vector<stage::MenuItemImage*> items;
        collect(home, items);
        if (!settled || items.empty()) {
            waitFrames_ = 10;
            return true;
        }
        tap("tap play", centreOf(items.front()));
        return true;
    }
    if (SelectBuildingScene* select = findFirst<SelectBuildingScene>(root)) {
        sceneKind_ = "building select";
        std::vector<stage::Button*> buttons;
        collect(select, buttons);
        // Sorted from left to right so that the building number can serve as an index: building 2
        // is the second button from the left.
        std::sort(buttons.begin(), buttons.end(),
                  [](const Node* a, const Node* b) { return centreOf(a).x < centreOf(b).x; });
        int building = PlayerPrefs::getCurrentBuilding();
        // A stored number with no button falls back to 1. That also happens with no buttons at
        // all, where the check below returns before indexing.
        if (building < 1 || building > static_cast<int>(buttons.size())) building = 1;
        if (!settled || buttons.empty()) {
            waitFrames_ = 10;
            return true;
        }
        tap("choose building " + std::to_string(building), centreOf(buttons[building - 1]));
        return true;
    }
    if (SelectLevelScene* levels = findFirst<SelectLevelScene>(root)) {
        sceneKind_ = "level select";
        // `playedLevel_` is set once the play scene has been seen with its panel, so the first
        // visit to this map chooses a level and a later one ends the play.
        if (playedLevel_) {
            stage::log("autoplay: frame %ld: level %d done, the level map shows again", frame_, chosenLevel_);
            levelDone_ = true;
            return true;
        }
        if (!settled) {
            waitFrames_ = 10;
            return true;
        }
        // Takes the level after the completed ones: 3 completed gives level 4. With all 15
        // completed, 16 is clamped to 15 and the last level is played again.
        const int level = std::clamp(PlayerPrefs::getCompletedLevelsOnCurrentBuilding() + 1, 1, LEVELS_PER_BUILDING);
        std::vector<stage::Button*> buttons;
        collect(levels, buttons);
        for (stage::Button* b : buttons) {
            // A button's tag is matched against the level number; a disabled one is not tapped.
            if (b->getTag() != level || !b->isEnabled()) continue;
            chosenLevel_ = level;
            tap("choose level " + std::to_string(level), centreOf(b));
            return true;
        }
        stage::log("autoplay: frame %ld: level %d has no open button", frame_, level);
        // Looks again after 60 frames; if the button never opens, the scene's frame limit ends the
        // play.
        waitFrames_ = 60;
        return true;
    }
    return false;
}

// --- the play scene -------------------------------------------------------------------------------

bool Autoplayer::playScene(Node* root) {
    GameScene* game = findFirst<GameScene>(root);
    std::vector<ActionProp*> tools;
    if (game && !game->missingContent.empty()) {
        // Broken content must not pass for a played level: the play ends here, naming what is missing.
        for (const std::string& m : game->missingContent) missing_ += (missing_.empty() ? "" : ", ") + m;
        stage::log("autoplay: frame %ld: the play scene is missing %s", frame_, missing_.c_str());
        if (fingerDown_) up(finger_);
        endGesture();
        return true;
    }
    if (game && game->panel) {
        sceneKind_ = "play";
        playedLevel_ = true;
        if (!game->panel->isVisible()) {
            waitFrames_ = 10; // celebrating: the next scene comes by itself
            return true;
        }
        for (ActionProp* t : game->panel->items) tools.push_back(t);
    } else {
        // Without a game panel, tools anywhere in the tree are played. False when there are none,
        // so `decide` waits before it looks again.
        collect(root, tools);
        if (tools.empty()) return false;
        sceneKind_ = "tools";
    }
    // A tool held by tap-to-place goes on with its job; lifting another would put it back.
    for (ActionProp* tool : tools)
        if (tool->isTapHeld() && shownInTree(tool) && playTool(tool)) return true;
    for (ActionProp* tool : tools)
        if (shownInTree(tool) && playTool(tool)) return true;
    // Pages turn only when no tool on show can be used, so the visible page is worked through
    // first.
    if (game && turnPage(game)) return true;
    waitFrames_ = 10;
    return true;
}

namespace {
// Whether a child could use the tool now, wherever it sits in the panel.
bool usable(const ActionProp* tool) {
    // `hasCurrentStep` has to pass before the step is used as an index below.
    if (!tool->enabled || tool->busy || !tool->hasCurrentStep() || !tool->pet || !tool->mainBone) return false;
    const ActionOperation& op = tool->operations[tool->currentStep];
    if (op.running) return false;
    // In the kitchen the pet takes only the food it asked for.
    return !(op.isFood && GameSharedData::getInstance()->sceneType == 1 &&
             tool->fileName != GameSharedData::getInstance()->requestedFood);
}
} // namespace

bool Autoplayer::playTool(ActionProp* tool) {
    if (!usable(tool)) return false;
    const ActionOperation& op = tool->operations[tool->currentStep];
    const std::string name = shortName(tool->fileName);
    // A copy for the closures to compare with the live value: taken at step 1, the job is done
    // when `currentStep` reads something else or the tool is disabled.
    const uint32_t stepNow = tool->currentStep;
    auto stepDone = [tool, stepNow] { return tool->currentStep != stepNow || !tool->enabled; };
    auto grab = [tool] { return boneWorld(tool, tool->mainBone); };
    switch (op.type) {
    case ActionOperation::TAP_PLAY:
    case ActionOperation::MINI_GAME:
    case ActionOperation::PARTS_GAME:
        tap(std::string(op.type == ActionOperation::TAP_PLAY ? "tap " : "open the game of ") + name, grab());
        return true;
    default:
        break;
    }
    if (tapsOnly_) return tapTool(tool);
    switch (op.type) {
    case ActionOperation::PUT_ON_PLATE: {
        Node* parent = tool->getParent();
        const Vec2 plate = parent ? parent->convertToWorldSpace(PLATE_POINT) : PLATE_POINT;
        drag(
            "drag " + name + " to the plate", {tool}, grab, [tool, plate] { return fingerFor(tool, plate); }, stepDone,
            40, false);
        return true;
    }
    default:
        break;
    }
    std::string boneName;
    const spine::Bone* bone = stepTarget(tool, &boneName);
    // False lets the caller try the next tool.
    if (!bone) return false;
    const bool rub = op.type == ActionOperation::RUB_OFF || op.type == ActionOperation::RUB_ON;
    stage::SkeletonAnimation* pet = tool->pet;
    // What a tool picks off the pet goes onto the plate in the same drag: lifting in between drops it.
    const bool toPlate = stepNow + 1 < tool->operations.size() &&
                         tool->operations[stepNow + 1].type == ActionOperation::PUT_ON_PLATE;
    Node* parent = tool->getParent();
    const Vec2 plate = parent ? parent->convertToWorldSpace(PLATE_POINT) : PLATE_POINT;
    // One drag serves two aims: the pet's bone while the step is still `stepNow`, then the plate
    // once the tool has moved on.
    auto to = [tool, pet, bone, stepNow, plate] {
        return fingerFor(tool, tool->currentStep == stepNow ? petBoneWorld(pet, bone) : plate);
    };
    // With the plate to follow, the next step is part of the same job. Started at step 1, this
    // stays false through steps 1 and 2 and turns true at step 3, or when the tool is disabled.
    auto done = toPlate ? std::function<bool()>([tool, stepNow] {
        return (tool->currentStep != stepNow && tool->currentStep != stepNow + 1) || !tool->enabled;
    })
                        : std::function<bool()>(stepDone);
    // After the glide the finger stays for up to 240 ticks on a rub, 120 when the plate follows
    // and 60 otherwise. A rub gets its 240 even with the plate next.
    drag(std::string(rub ? "rub " : "drag ") + name + (rub ? " over " : " to ") + boneName +
             (toPlate ? " then to the plate" : ""),
         {tool, pet}, grab, to, done,
         rub       ? 240
         : toPlate ? 120
                   : 60,
         rub);
    return true;
}

bool Autoplayer::tapTool(ActionProp* tool) {
    const ActionOperation& op = tool->operations[tool->currentStep];
    const std::string name = shortName(tool->fileName);
    const uint32_t stepNow = tool->currentStep;
    // The first press only lifts the tool. Later decisions find it held and tap where the current
    // step needs it.
    if (!tool->isTapHeld()) {
        press(
            "tap " + name, {tool}, boneWorld(tool, tool->mainBone), 0, [tool] { return tool->isTapHeld(); }, 20);
        return true;
    }
    // Tap-to-place has finished with the tool for now: held again for the next tap, or let go.
    auto settled = [tool] {
        const TapToPlace::State state = tool->tapToPlace().state();
        return state == TapToPlace::State::Lifted || state == TapToPlace::State::Idle;
    };
    // Done when the step moved on or the tool went down (finished, or put back).
    auto moved = [tool, stepNow, settled] {
        return settled() && (tool->currentStep != stepNow || tool->tapToPlace().state() == TapToPlace::State::Idle);
    };
    if (op.type == ActionOperation::PUT_ON_PLATE) {
        Node* parent = tool->getParent();
        press("tap the plate", {tool}, parent ? parent->convertToWorldSpace(PLATE_POINT) : PLATE_POINT, 0, moved);
        return true;
    }
    std::string boneName;
    const spine::Bone* bone = stepTarget(tool, &boneName);
    if (!bone) return false;
    // A rubbing step with a `playAction` is tapped like the others, not held.
    const bool rub = (op.type == ActionOperation::RUB_OFF || op.type == ActionOperation::RUB_ON) && !op.playAction;
    // Unlike `moved`, this does not accept a tool that merely went idle: a hold ends early only
    // when the step has changed, and otherwise lasts its 300 ticks.
    auto stepped = [tool, stepNow, settled] { return tool->currentStep != stepNow && settled(); };
    press((rub ? "hold on " : "tap ") + boneName, {tool, tool->pet}, petBoneWorld(tool->pet, bone), rub ? 60 * 5 : 0,
          rub ? std::function<bool()>(stepped) : std::function<bool()>(moved), rub ? 20 : 90);
    return true;
}

bool Autoplayer::turnPage(Node* root) {
    GameScene* game = findFirst<GameScene>(root);
    Panel* panel = game ? game->panel : nullptr;
    if (!panel) return false;
    for (int i = 0; i < static_cast<int>(panel->items.size()); ++i) {
        ActionProp* t = panel->items.at(i);
        if (!usable(t) || shownInTree(t)) continue;
        // Pages count from 0 in the order of `items`: with four to a page, index 3 would be on
        // page 0 and index 4 on page 1.
        const int page = i / Panel::ITEMS_PER_PAGE;
        stage::MenuItemImage* arrow = page > panel->currentPage ? panel->nextButton : panel->previousButton;
        // No tap for an item hidden on the current page, since turning would not show it, nor for
        // an arrow that is absent or disabled.
        if (!arrow || page == panel->currentPage || !arrow->isEnabled()) continue;
        tap(page > panel->currentPage ? "page the panel forward" : "page the panel back", centreOf(arrow));
        return true;
    }
    return false;
}

bool Autoplayer::closePopup(Node* root) {
    std::vector<UICustom::PopupDelegates*> popups;
    collect(root, popups);
    for (UICustom::PopupDelegates* p : popups) {
        // A game's popup closes itself when the game is won; one on its way out needs nothing.
        if (!shownInTree(p) || !p->dismissible || p->isDismissing()) continue;
        // A touch beyond the panel closes a popup: the bottom-left corner is never the panel.
        tap("close the popup", Vec2(20, 20));
        return true;
    }
    // Also reached when the popups on show may not close or are already fading, so the scene is
    // then tried as usual.
    return false;
}

} // namespace lumaro_host
