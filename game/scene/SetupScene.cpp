/*
 * Fills the play scene for one kind of place: starts the pet's animations, adds the background,
 * turns tool records into live tools and hands them to the panel. The pet and the panel must exist
 * before the call. Hospital levels pick their tools by a string from the catalogue, while the
 * other places have fixed sets. Activation and the food count are set after the tools are added
 * because they work on the panel's list, and the layout pass comes last.
 */
#include "game/data/PlayerPrefs.h"
#include "game/scene/GameScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/services/LoadFailures.h"
#include "engine/services/SettingsStore.h"
#include "game/data/GameData.h"
#include "game/data/GameSharedData.h"
#include "game/props/ActionOperation.h"
#include "game/props/ActionProp.h"
#include "game/scene/Panel.h"
#include "game/scene/SetupSceneData.h"
#include "game/scene/StarMeter.h"

#include <cstdlib>

using namespace stage;

namespace {
// Gives the current level's tool codes. An empty result, whether the entry is absent or blank,
// makes `hospitalTools` use its default set.
std::string levelTools() {
    const int building = PlayerPrefs::getCurrentBuilding();
    const int lvl = GameSharedData::getInstance()->lvl;
    ValueMap level = GameData::getInstance()->getLevelFromBuilding(building, lvl);
    auto it = level.find("Tools");
    if (it == level.end()) {
        if (LoadFailures::remember(format("catalogue:%d/%d/Tools", building, lvl)))
            logError("SetupScene: level %d of building %d has no \"Tools\"; using the default set", lvl, building);
        return {};
    }
    return it->second.asString();
}

// Copies field by field, so a field added to `Step` must be copied here too or the tool will not
// receive it.
ActionOperation toOperation(const SetupSceneData::Step& step) {
    ActionOperation op;
    op.type = step.type;
    op.boneName = step.boneName;
    op.attachmentName = step.attachmentName;
    op.fadeSlotName = step.fadeSlotName;
    op.finishAnimation = step.finishAnimation;
    op.endSound = step.endSound;
    op.reachSound = step.reachSound;
    op.miniGameType = step.miniGameType;
    op.playAction = step.playAction;
    op.isFood = step.isFood;
    op.sparkleOnEnd = step.sparkleOnEnd;
    op.rate = step.rate;
    return op;
}
} // namespace

void GameScene::SetupScene(SCENE_TYPE type) {
    const Size winSize = Director::getInstance()->getWinSize();
    const int32_t lvl = GameSharedData::getInstance()->lvl;

    // The pictures grow to cover screens wider than they are, or taller than 16:9.
    auto addBackground = [this, type, lvl] {
        if (Sprite* picture = Sprite::create(SetupSceneData::backgroundFile(type, lvl))) {
            GameData::cover(picture, this);
            addChild(picture, -1);
        }
    };

    std::vector<SetupSceneData::Tool> tools;
    switch (type) {
    case SCENE_HOSPITAL:
        pet->setAnimation(0, "Upset", true);
        pet->setMix("Upset", "Eating", 0.2f);
        // Track 1 plays one of hospitalPose1 to hospitalPose4 (0 to 3, plus 1) once, over the
        // looping mood on track 0.
        pet->setAnimation(1, "hospitalPose" + std::to_string(lrand48() % 4 + 1), false);
        addBackground();
        tools = SetupSceneData::hospitalTools(levelTools());
        break;
    case SCENE_KITCHEN:
        pet->setAnimation(0, "Happy", true);
        addBackground();
        tools = SetupSceneData::kitchenTools();
        break;
    case SCENE_PLAYGROUND:
        pet->setAnimation(0, "Happy", true);
        addBackground();
        tools = SetupSceneData::playgroundTools();
        break;
    case SCENE_TOILET:
        pet->setAnimation(0, "Happy", true);
        // The remainder is 0 to 2, so this picks setuppose05, 06 or 07.
        pet->setAnimation(1, "setuppose0" + std::to_string(lrand48() % 3 + 5), false);
        addBackground();
        tools = SetupSceneData::toiletTools();
        break;
    default:
        logError("SetupScene: unknown scene kind %d; the scene holds the pet only", static_cast<int>(type));
        break;
    }

    if (type == SCENE_PLAYGROUND) {
        if (StarMeter* meter = StarMeter::create()) {
            addChild(meter, 5);
            // Dividing by the scene's scale turns window height into the scene's own units: a
            // height of 720 at scale 0.5 gives 1440 - 125 = 1315.
            meter->setPosition(500, winSize.height / getScaleY() - 125);
        }
    }

    for (const SetupSceneData::Tool& spec : tools) {
        ActionProp* tool = ActionProp::create(spec.file, pet);
        if (!tool) {
            logError("SetupScene: tool %s could not be made; it is left out", spec.file.c_str());
            // A tool that fails is recorded and skipped, so the rest of the place still loads.
            missingContent.push_back(spec.file);
            continue;
        }
        addChild(tool, 0);
        // A starting position only; `ArrangeItems` moves the tool to its slot when its page is
        // shown.
        tool->setPosition(100, 100);
        tool->dragAnimation = spec.dragAnimation;
        tool->useDragAnimation = true;
        // Has to be set before the layout pass, which records the scale as the one to return to
        // after each pop.
        tool->setScale(spec.scale);
        tool->setSounds(spec.pickSound, "", spec.loopSound);
        panel->AddItem(tool);
        // Runs only for a tool that was made, so the pet is not dressed for one that was left out.
        for (const auto& [slot, attachment] : spec.setupAttachments) pet->setAttachment(slot, attachment);
        // The name sets a tool apart from food: `findUnEatenFood` skips named tools.
        if (!spec.name.empty()) tool->setName(spec.name);
        if (spec.startsDisabled) tool->Disable();
        for (const SetupSceneData::Step& step : spec.script) tool->addAction(toOperation(step));
    }

    switch (type) {
    case SCENE_HOSPITAL:
    case SCENE_TOILET:
        panel->setActivationType(Panel::SEQUENTIAL);
        break;
    case SCENE_KITCHEN:
        for (ActionProp* tool : panel->items) tool->eaten = false;
        // The one taken off is the tissue: eight foods and the tissue make nine items, so 8.
        // `findUnEatenFood` returns nothing while this is 0, so the count is set before the pet
        // asks.
        panel->foodLeft = static_cast<int>(panel->items.size()) - 1;
        petAskForFood();
        break;
    default:
        break;
    }
    panel->ArrangeItems();
}
