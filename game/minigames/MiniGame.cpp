/*
 * Builds one of six popup games on a single node and decides when it is won. setType picks a
 * builder, which fills either `enemies` (the spot games) or a row of care tools counted in
 * `propCount` (the close-ups). update moves the germs and turns contact with the dragged tool into
 * hits, while care tools report through their onComplete callbacks. Both routes meet in
 * checkEndMiniGame, which closes the popup once the list is empty and the two prop counters agree.
 * A builder creates the board before measuring it, and the pet before the care tools that act on
 * it.
 */
#include "game/minigames/MiniGame.h"
#include "game/data/PlayerPrefs.h"

#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/minigames/EnemyMG.h"
#include "game/minigames/MiniGameEnding.h"
#include "game/props/ActionOperation.h"
#include "game/props/ActionProp.h"
#include "game/props/DraggablePart.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/time/EaseInOut.h"
#include "engine/time/RepeatForever.h"
#include "engine/time/ScaleTo.h"
#include "engine/time/Sequence.h"
#include "spine/Bone.h"

#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

// Shared by germs and wax: it bounds the build loops, sizes the place tables and so limits the
// picture numbers to 1 to 4.
constexpr int kGermCount = 4;
constexpr int kTopZ = 2147483647;
constexpr const char* kPickSound = "res/Sounds/Tools/Metal Tools 05.mp3";
constexpr const char* kDropSound = "res/Sounds/Tools/Metal Tools 02.mp3";
constexpr const char* kLaserLoop = "res/Sounds/Tools/Weapon 16 Loop (Laser).mp3";

/// Uniform in [0, 1) from the C library's 48-bit generator.
float draw01() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

/// Grows to `big` and shrinks to `small`, two seconds each, forever.
stage::Action* pulse(float big, float small) {
    // The targets are absolute scales, so a piece's own setScale only sets where the first growth
    // starts: a tooth germ goes from 0.5 to 0.55, then swings between 0.45 and 0.55.
    return stage::RepeatForever::create(
        stage::Sequence::create({stage::EaseInOut::create(stage::ScaleTo::create(2.0f, big), 2.0f),
                                 stage::EaseInOut::create(stage::ScaleTo::create(2.0f, small), 2.0f)}));
}

} // namespace

MiniGame* MiniGame::create() { return stage::createWithInit<MiniGame>(); }

MiniGame::~MiniGame() = default;

bool MiniGame::init() {
    if (!Node::init()) return false;
    GameData::rescale(this, 1);
    // Updates are scheduled before setType has built anything, so update has to cope with a null
    // board and tool.
    scheduleUpdate();
    return true;
}

void MiniGame::setType(GAME_TYPE type) {
    // Stored before building because giveUp logs it and enemyPlaceAt later picks the word "wax" or
    // "germ" from it.
    gameType = type;
    switch (type) {
    case GERMS_BOARD_A:
        buildGermsBoard(true);
        break;
    case GERMS_BOARD_B:
        buildGermsBoard(false);
        break;
    case TEETH_GERMS:
        buildTeethGerms();
        break;
    case EAR_WAX:
        buildEarWax();
        break;
    case FEET_CLEAN:
        buildFeetClean();
        break;
    case TEETH_REPAIR:
        buildTeethRepair();
        break;
    default:
        // Returns at once: with no tool built, going on to the checks below would call giveUp
        // again and queue a second close.
        giveUp("unknown mini-game type (0-5)");
        return;
    }
    // A game that cannot be won would keep the player in a popup that only winning closes.
    const bool closeUp = type == FEET_CLEAN || type == TEETH_REPAIR;
    // The spot tool matters only where it wipes enemies; a close-up is judged by its skeleton
    // instead, since its spot tool is parked out of reach.
    if (!closeUp && !tool) giveUp("its tool could not be made");
    if (closeUp && (!pet || !pet->isLoaded())) giveUp("its close-up skeleton could not be loaded");
}

void MiniGame::giveUp(const char* why) {
    stage::logError("MiniGame::setType: type %d cannot be played: %s; closing it", static_cast<int>(gameType), why);
    unscheduleUpdate();
    // Hands over the address of `popup`, not its value: the opener fills that field after setType
    // returns, and it is read when the delay ends.
    MiniGameEnding::closePopupLater(this, &popup);
}

// The board stays at the node's origin, which is why the builders and update treat its edges as
// -W/2 to W/2 and -H/2 to H/2.
void MiniGame::addBoard(const std::string& file) {
    board = stage::Sprite::create(file);
    addChild(board);
}

void MiniGame::addSpotTool(const std::string& file, float x, const std::string& pick, const std::string& drop,
                           const std::string& loop) {
    // On failure `tool` stays null, which setType turns into giveUp for the spot games and which
    // update and checkEndMiniGame test for.
    tool = DraggablePart::createFromFileName(file);
    if (!tool) {
        stage::logError("MiniGame: the tool \"%s\" could not be made", file.c_str());
        return;
    }
    tool->dragAnimation = "Action1";
    tool->useDragAnimation = true;
    tool->enabled = true;
    tool->setPositionX(x);
    tool->setSounds(pick, drop, loop);
    tool->findTapPlace = [this](const stage::Vec2& p) { return enemyPlaceAt(p); };
    addChild(tool, kTopZ);
}

std::optional<TapPlace> MiniGame::enemyPlaceAt(const stage::Vec2& toolPoint) {
    // The tap arrives in the tool's space while enemies are placed in the game's, so it goes
    // through world coordinates before distances are compared.
    const stage::Vec2 tapped = convertToNodeSpace(tool->convertToWorldSpace(toolPoint));
    EnemyMG* nearest = nullptr;
    std::size_t index = 0;
    // Starting at the radius makes it the cutoff as well: a tap exactly 110 units away finds
    // nothing, and of two equally near enemies the earlier one wins.
    float best = TAP_PLACE_RADIUS;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const float d = enemies[i]->getPosition().distance(tapped);
        if (d < best) {
            nearest = enemies[i];
            index = i;
            best = d;
        }
    }
    if (!nearest) return std::nullopt;
    TapPlace place;
    // The number is the place in the current list, not the picture number: once germ 1 is gone,
    // the germ with picture 2 is called "germ 1".
    place.name = (gameType == EAR_WAX ? "wax " : "germ ") + std::to_string(index + 1);
    // Held while it is chased: a finished enemy leaves the board and the list.
    stage::RefPtr<EnemyMG> enemy(nearest);
    DraggablePart* part = tool;
    // Worked out afresh on every call, because both the germ and the tool's own space may have
    // moved since the tap; an enemy off the board yields no place.
    place.where = [this, enemy, part]() -> std::optional<stage::Vec2> {
        if (!enemy->getParent()) return std::nullopt;
        return part->convertToNodeSpace(convertToWorldSpace(enemy->getPosition()));
    };
    place.done = [enemy] { return enemy->getParent() == nullptr; };
    place.more = [this] { return !enemies.empty(); };
    place.rub = true;
    return place;
}

EnemyMG* MiniGame::makeGerm(int k) {
    return EnemyMG::createWithSpriteName("res/MiniGames/W3_MPGerms" + std::to_string(k) + ".png");
}

void MiniGame::buildGermsBoard(bool framed) {
    addBoard(framed ? "res/MiniGames/W3_MPPopup.png" : "res/MiniGames/W3_EPPopup.png");
    if (framed) addChild(stage::Sprite::create("res/MiniGames/W3_MPPopup1.png"), 2);
    addSpotTool("res/Props/laser gun", 350, kPickSound, kDropSound, kLaserLoop);

    const float W = board->getContentSize().width;
    const float H = board->getContentSize().height;
    for (int k = 1; k <= kGermCount; ++k) {
        EnemyMG* germ = makeGerm(k);
        if (!germ) continue;
        // The germ node has no size of its own, so its half-width term is 0.
        const float w = germ->getContentSize().width;
        const float u = draw01();
        // With w at 0, W = 600 and u = 0.25, the framed board gives -300 + 150 = -150 and the
        // other gives 0.25 * 588 - 300 = -153. A start beyond update's turning bounds is fine, as
        // update heads such a germ inward.
        const float x = framed ? w / 2 - W / 2 + u * (W - w / 2) : u * (W - w / 2 - EDGE_MARGIN) - W / 2;
        // Spreads the four germs over fifths of the height: with H = 500 they sit at -150, -50, 50
        // and 150.
        germ->setPosition(x, H * static_cast<float>(k) / 5 - H / 2);
        // Starting at 0 makes a single hit enough: 0 - 2.5 is below 0, which gotHit reports as
        // finished.
        germ->health = 0;
        // Framed germs get z 3, 2, 1 and 0, so germs 3 and 4 lie behind the second picture at z 2
        // and germ 1 in front of it.
        addChild(germ, framed ? kGermCount - k : 0);
        enemies.pushBack(germ);
        // The sign of the x scale is also the direction of travel, so about half the germs start
        // out moving left.
        if (draw01() < 0.5f) germ->setScaleX(-1);
        germ->setTag(3 + static_cast<int>(lrand48() % 2));
    }
}

void MiniGame::buildTeethGerms() {
    addBoard("res/MiniGames/Teeth repair.png");
    addSpotTool("res/Props/TeethLaser", 350, kPickSound, kDropSound, kLaserLoop);
    // These germs keep their full health of 100: forty hits of 2.5 bring it to exactly 0, which is
    // not yet below 0, so the forty-first finishes one. Standing still also keeps update from
    // writing the x scale that the pulse is animating.
    enemiesMove = false;
    // Germs 2 and 4 take the two places the layout names besides those of germs 1 and 3.
    const stage::Vec2 places[kGermCount] = {{200, 150}, {400, 180}, {-200, 180}, {40, -180}};
    for (int k = 1; k <= kGermCount; ++k) {
        EnemyMG* germ = makeGerm(k);
        if (!germ) continue;
        germ->setScale(0.5f);
        germ->runAction(pulse(0.55f, 0.45f));
        addChild(germ, 0);
        enemies.pushBack(germ);
        germ->setPosition(places[k - 1]);
        germ->setTag(3 + static_cast<int>(lrand48() % 2));
    }
}

void MiniGame::buildEarWax() {
    addBoard("res/MiniGames/Ear repair.png");
    addSpotTool("res/Props/EarBudsCotton", 350, kPickSound, "", "");
    enemiesMove = false;
    struct Place {
        stage::Vec2 at;
        float rotation;
    };
    const Place places[kGermCount] = {{{53, 148}, 55}, {{163, -89}, 0}, {{-6, 43}, 0}, {{-167, 148}, -73}};
    for (int k = 1; k <= kGermCount; ++k) {
        EnemyMG* wax = EnemyMG::createWithSpriteName("res/MiniGames/Wax" + std::to_string(k) + ".png");
        if (!wax) continue;
        wax->runAction(pulse(1.0f, 0.9f));
        addChild(wax, 0);
        enemies.pushBack(wax);
        wax->tintOnHit = false;
        // Fading shortens the work: after 32 hits health is 20, not yet under the 20 % limit; the
        // 33rd leaves 17.5 and gotHit finishes the piece.
        wax->fadeOnHit = true;
        wax->setPosition(places[k - 1].at);
        wax->setRotation(places[k - 1].rotation);
        wax->setTag(3 + static_cast<int>(lrand48() % 2));
    }
}

// Adds the target bone's offset to the tool's position without applying any scale or rotation of
// the tool node, so giving the spot tool either would shift the hit point. Without that bone the
// tool's own position serves. `tool` must not be null; update checks it first.
stage::Vec2 MiniGame::toolTip() const {
    const spine::Bone* tip = tool->targetBone;
    return tool->getPosition() + (tip ? stage::Vec2(tip->worldX, tip->worldY) : stage::Vec2());
}

void MiniGame::update(float dt) {
    if (enemiesMove && board) {
        const float W = board->getContentSize().width;
        for (EnemyMG* enemy : enemies) {
            const float tag = static_cast<float>(enemy->getTag());
            // The speed is read before the turn, so a germ that just turned moves once more the old way.
            const float v = enemy->getScaleX() < 0 ? -tag : tag;
            // Measured on the child sprite because the enemy node itself has no size.
            const float w = enemy->sprite->getContentSize().width;
            // With W = 600 and w = 80 the bounds are -248 and 248. The direction is set rather
            // than flipped, so a germ still outside on the next frame keeps heading inward instead
            // of jittering.
            if (enemy->getPositionX() < w / 2 - W / 2 + EDGE_MARGIN) enemy->setScaleX(1);
            if (enemy->getPositionX() > W / 2 - w / 2 - EDGE_MARGIN) enemy->setScaleX(-1);
            // Tag 3 moves 3 units in a frame of 1/60 s, and 6 in one twice as long.
            enemy->setPositionX(enemy->getPositionX() + v * dt * 60);
        }
    }

    // Germs wander even while the tool is at rest; hits need it to be dragged.
    if (!tool || !tool->dragging || enemies.empty()) return;
    const stage::Vec2 tip = toolTip();
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyMG* enemy = enemies[i];
        if (enemy->getPosition().distance(tip) >= HIT_RADIUS) continue;
        if (enemy->gotHit(HIT_DAMAGE)) {
            // The position is read while the enemy is still on the board and in the list. Removal
            // clears its parent, which ends a tap-to-place chase, and the erase must precede the
            // end check, which looks for an empty list.
            PlayAnimationAt(enemy->getPosition());
            enemy->removeFromParent();
            enemies.erase(i);
            checkEndMiniGame();
        }
        // One hit per frame, to the first enemy in list order within reach; when two overlap, the
        // earlier takes the hits until it is gone. Leaving here also means the loop does not go on
        // over a list that has just shrunk.
        return;
    }
}

void MiniGame::PlayAnimationAt(const stage::Vec2& position) { MiniGameEnding::playBurst(this, position); }

void MiniGame::checkEndMiniGame() {
    // Reached from update and from the care tools' onComplete. Spot games keep both prop counters
    // at 0 and close-ups keep `enemies` empty, so the half that does not apply passes by itself.
    if (!enemies.empty() || propsDone != propCount) return;
    unscheduleUpdate();
    // The last enemy falls while the tool is still being dragged, so its loop would otherwise play
    // on during the closing delay.
    if (tool) tool->stopSounds();
    MiniGameEnding::closePopupLater(this, &popup);
}

// One row of the tables below. `steps` is how many operations addCareTools queues, all with the
// same type and target.
struct MiniGame::CareTool {
    const char* file;
    float x;
    float scale;
    /// Slots "<startSlots>1" and "<startSlots>2" start showing the attachment of that name.
    const char* startSlots;
    const char* pick;
    const char* loop;
    int stepType;
    const char* target;
    int steps;
    /// The heat pad acts on reaching a pimple; the others end their steps with a chime.
    bool heatPad;
};

namespace {

constexpr const char* kChime = "res/Sounds/Tools/UI Tight 23.mp3";
constexpr const char* kMetal2 = "res/Sounds/Tools/Metal Tools 02.mp3";
constexpr const char* kMetal3 = "res/Sounds/Tools/Metal Tools 03.mp3";
constexpr const char* kBag4 = "res/Sounds/Tools/Bag 04.mp3";
constexpr const char* kWater = "res/Sounds/Tools/waterFlowLooped.mp3";

// Rows run from left to right by `x`; keepApart compares neighbours in this order, so a new tool
// belongs at its sorted place.
const MiniGame::CareTool kFeetTools[] = {
    {"res/Props/Spray", -218, 0.9f, "dust", kMetal2, kWater, ActionOperation::RUB_OFF, "dust", 2, false},
    {"res/Props/seezer", -72, 0.5f, "hairs", kMetal3, "", ActionOperation::SWAP_ATTACHMENT, "hairs", 2, false},
    {"res/Props/TeethDirtCleaner", 74, 0.9f, "mud feet", kMetal3, "", ActionOperation::RUB_OFF, "mud feet", 2, false},
    {"res/Props/HeatPad", 220, 1.0f, "pimples", kBag4, "", ActionOperation::SWAP_ATTACHMENT, "pimples", 2, true},
};

const MiniGame::CareTool kTeethTools[] = {
    {"res/Props/TeethSpray", -243, 0.9f, "", kMetal2, kWater, ActionOperation::RUB_OFF, "badBreath", 1, false},
    {"res/Props/TeethWaterCleaner", -121, 1.0f, "", kMetal3, "", ActionOperation::RUB_OFF, "throat", 2, false},
    {"res/Props/TeethDirtCleaner", 1, 0.9f, "", kMetal3, "res/Sounds/Tools/toothBrush.mp3", ActionOperation::RUB_OFF,
     "dirtyPatch", 6, false},
    {"res/Props/TeethHoleRepare", 122, 0.9f, "", kMetal3, "", ActionOperation::RUB_OFF, "hole", 4, false},
    {"res/Props/HeatPad", 244, 1.0f, "pimples", kBag4, "", ActionOperation::SWAP_ATTACHMENT, "pimples", 2, true},
};

} // namespace

ActionProp* MiniGame::addCareTool(const std::string& file, float x, float scale) {
    // The prop is bound to `pet` here, so the close-up's skeleton must already exist.
    ActionProp* prop = ActionProp::create(file, pet);
    if (!prop) {
        stage::logError("MiniGame: the care tool \"%s\" could not be made", file.c_str());
        return nullptr;
    }
    addChild(prop, 5);
    prop->setPosition(x, -305);
    prop->dragAnimation = "Action1";
    prop->useDragAnimation = true;
    prop->setScale(scale);
    // The play scene under the popup must not count the close-up's tools as its own.
    prop->sendEvents = false;
    return prop;
}

void MiniGame::addCareTools(const CareTool* tools, std::size_t count) {
    std::vector<ActionProp*> row;
    for (std::size_t t = 0; t < count; ++t) {
        const CareTool& spec = tools[t];
        ActionProp* prop = addCareTool(spec.file, spec.x, spec.scale);
        // A tool that could not be made is left out before it is counted, so the remaining ones
        // can still win the game.
        if (!prop) continue;
        row.push_back(prop);
        // Tests the first character, so the field may be empty but must not be null.
        if (*spec.startSlots) {
            // For "dust" this shows the attachment "dust" in slots "dust1" and "dust2".
            for (const char* n : {"1", "2"}) pet->setAttachment(std::string(spec.startSlots) + n, spec.startSlots);
        }
        // Counted while building, whereas `propsDone` rises as tools complete; the game ends when
        // the two match.
        propCount += 1;
        prop->onComplete = [this] {
            propsDone += 1;
            checkEndMiniGame();
        };
        prop->setSounds(spec.pick, "", spec.loop);
        for (int i = 0; i < spec.steps; ++i) {
            ActionOperation op;
            op.type = spec.stepType;
            op.boneName = spec.target;
            op.sparkleOnEnd = true;
            if (spec.heatPad) {
                op.playAction = true;
                op.reachSound = "res/Sounds/Tools/Bag 10.mp3";
            } else {
                op.endSound = kChime;
            }
            prop->addAction(op);
        }
    }
    // Comes last because it needs the final position and scale of every tool in the row.
    keepApart(row);
}

void MiniGame::keepApart(const std::vector<ActionProp*>& row) {
    // Each tool's picture from its left to its right edge, around the tool's own position.
    struct Extent {
        float left, right;
    };
    std::vector<Extent> extents;
    for (ActionProp* prop : row) {
        // The bounding box comes from the bones' world transforms, so these are brought up to date
        // before it is measured.
        prop->skeleton->updateWorldTransform();
        const stage::Rect box = prop->skeleton->getBoundingBox();
        extents.push_back({box.getMinX() * prop->getScaleX(), box.getMaxX() * prop->getScaleX()});
    }
    bool apart = true;
    for (std::size_t i = 1; i < row.size(); ++i) {
        // With tools at -218 and -72, a right extent of 50 and a left extent of -60, -152 is not
        // beyond -132 and the layout stands; a left extent of -90 gives -162 and the row is
        // spread.
        if (row[i - 1]->getPositionX() + extents[i - 1].right + CARE_TOOL_GAP >
            row[i]->getPositionX() + extents[i].left)
            apart = false;
    }
    // A row of none or one has no neighbours to compare and leaves here, so the size() - 1 below
    // is not computed for an empty row.
    if (apart) return;
    // Pictures wider than their places: the same gap between all of them, the row centred.
    float total = CARE_TOOL_GAP * static_cast<float>(row.size() - 1);
    for (const Extent& e : extents) total += e.right - e.left;
    // Widths of 100 and 60 make a total of 176: the first picture spans -88 to 12 and the second
    // 28 to 88.
    float at = -total / 2;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // `at` is where the picture's left edge should be; subtracting the left extent turns that
        // into the node's position, so -88 with an extent of -40 gives -48.
        row[i]->setPositionX(at - extents[i].left);
        at += extents[i].right - extents[i].left + CARE_TOOL_GAP;
    }
}

void MiniGame::parkSpotTool() {
    addSpotTool("res/Props/EarBudsCotton", 350000, kPickSound, "", "");
    // `enemies` stays empty in the close-ups, so update has neither germs to move nor hits to
    // apply.
    enemiesMove = false;
}

void MiniGame::buildFeetClean() {
    addBoard("res/MiniGames/Feet clean.png");
    const stage::Rect box = board->getBoundingBox();
    // Insets the window by 32 at each side, 169 at the bottom and 31 at the top: a 600 by 500
    // board leaves 536 by 300. The enlarged pet is cut to it, while the tools, added to the game
    // itself, are not.
    auto* clip = stage::ClippingRectangleNode::create(
        stage::Rect(box.origin.x + 32, box.origin.y + 169, box.size.width - 64, box.size.height - 200));
    addChild(clip, 2);
    parkSpotTool();

    pet = stage::SkeletonAnimation::createWithJsonFile("res/Pets/Pets.json", "res/Pets/Pets.atlas", 1.0f);
    clip->addChild(pet);
    pet->setScale(2.6f);
    pet->setPositionY(-150);
    const int building = PlayerPrefs::getCurrentBuilding();
    const stage::ValueMap level = GameData::getInstance()->getLevelFromBuilding(building,
                                                                                GameSharedData::getInstance()->lvl);
    auto skin = level.find("Pet");
    // Set before addCareTools, since spine looks attachment names up through the current skin. A
    // level without a "Pet" entry passes an empty name instead of reading past the map's end.
    pet->setSkin(skin != level.end() ? skin->second.asString() : std::string());

    addCareTools(kFeetTools, std::size(kFeetTools));
}

void MiniGame::buildTeethRepair() {
    addBoard("res/MiniGames/Feet clean.png");
    parkSpotTool();
    pet = stage::SkeletonAnimation::createWithJsonFile("res/Pets/teethRepair.json", "res/Pets/teethRepair.atlas", 1.0f);
    // Added straight to the game after the board, without the clipping window of the feet game.
    addChild(pet);
    pet->setScale(1.0f);
    pet->setAnimation(0, "animation", true);

    addCareTools(kTeethTools, std::size(kTeethTools));
}
