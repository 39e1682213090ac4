/*
 * Runs a puzzle in which bones are dragged from a panel to fixed places on a board. init creates
 * the bones and pairs them with their targets, then update watches the dragged ones and snaps a
 * bone that comes close enough. Placed bones leave `parts`, and the empty list is what ends the
 * game.
 */
#include "game/minigames/MiniGameX.h"

#include "game/data/GameData.h"
#include "game/minigames/MiniGameEnding.h"
#include "game/props/DraggablePartSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace {
// Each bone's place, in the bone's own coordinates (the bone node stays on the panel).
constexpr stage::Vec2 kTargets[MiniGameX::BONE_COUNT] = {
    {830, 510}, {628, 404}, {218, 450}, {-133, 458.7f}, {-434, 497}, {-316, 450}, {-818, 395},
};
constexpr float kPanelY = -300.0f;
} // namespace

MiniGameX* MiniGameX::create() { return stage::createWithInit<MiniGameX>(); }

MiniGameX::~MiniGameX() = default;

bool MiniGameX::init() {
    if (!Node::init()) return false;
    GameData::rescale(this, 1);

    board = stage::Sprite::create("res/MiniGames/board.png");
    addChild(board);
    board->setPosition(0, 150);

    auto* panel = stage::Sprite::create("res/MiniGames/xrayPanel.png");
    addChild(panel, -8);
    panel->setPosition(0, kPanelY);
    panel->setScale(1.65f);

    for (int k = 1; k <= BONE_COUNT; ++k) {
        auto* bone = DraggablePartSprite::createFromFileName("res/MiniGames/bone" + std::to_string(k) + ".png");
        // One missing bone fails the whole init, as the puzzle could not be completed without it.
        if (!bone) return false;
        addChild(bone);
        // Lays the bones 200 units apart, from -600 for the first to 600 for the seventh.
        bone->setPosition(200.0f * static_cast<float>(k - 1) - 600.0f, panel->getPositionY());
        parts.pushBack(bone);
        // Tap-to-place: a tap near the bone's own place sends it there.
        bone->findTapPlace = [bone](const stage::Vec2& p) -> std::optional<TapPlace> {
            // A distance of exactly 150 is already too far.
            if (!(p.distance(bone->targetPoint) < TAP_PLACE_RADIUS)) return std::nullopt;
            TapPlace place;
            place.name = "its place";
            place.where = [bone]() -> std::optional<stage::Vec2> { return bone->targetPoint; };
            // update clears `enabled` when the bone snaps, which ends the tap-to-place move.
            place.done = [bone] { return !bone->enabled; };
            return place;
        };
    }
    // Creation order pairs bone k + 1 with entry k. The first bone's node is at (-600, -300), so
    // its target (830, 510) lies at (230, 210) in the game.
    for (int k = 0; k < BONE_COUNT; ++k) parts.at(static_cast<std::size_t>(k))->targetPoint = kTargets[k];

    scheduleUpdate();
    return true;
}

void MiniGameX::update(float) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        DraggablePartSprite* bone = parts[i];
        if (!bone->dragging) continue;
        // Dragging is read from the sprite inside the bone node, in the same coordinates as
        // targetPoint.
        const stage::Vec2 at = bone->sprite->getPosition();
        stage::log("x : %f , y :%f", static_cast<double>(at.x), static_cast<double>(at.y));
        if (at.distance(bone->targetPoint) < SNAP_DISTANCE) {
            bone->sprite->setPosition(bone->targetPoint);
            // A placed bone ignores touches, so the coming release does not send it home.
            bone->enabled = false;
            parts.erase(i);
            checkEndMiniGame();
            // Stops after one snap, since the erase has shifted the list being walked.
            return;
        }
    }
}

void MiniGameX::checkEndMiniGame() {
    if (!parts.empty()) return;
    unscheduleUpdate();
    MiniGameEnding::closePopupLater(this, &popup);
}

void MiniGameX::PlayAnimationAt(const stage::Vec2& position) { MiniGameEnding::playBurst(this, position); }
