#pragma once
#include "game/props/ActionOperation.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

/// The content of the four play-scene kinds as plain data: which tools each kind offers, in panel
/// order, with their pictures, sounds, the pet pictures they start from and their step scripts.
/// `GameScene::SetupScene` turns it into tools. Nothing here touches the scene graph.
class SetupSceneData {
  public:
    /// Step type codes are the step record's own.
    using StepType = ActionOperation::OPERATION_TYPE;

    /// One step of a tool's script: the fields that differ from a fresh step record.
    struct Step {
        int32_t type = ActionOperation::TAP_PLAY;
        std::string boneName;
        std::string attachmentName;
        std::string fadeSlotName;
        std::string finishAnimation;
        std::string endSound;
        std::string reachSound;
        int32_t miniGameType = 3;
        bool playAction = false;
        bool isFood = false;
        bool sparkleOnEnd = false;
        float rate = 1.0f;
    };

    struct Tool {
        /// Hospital complaint code ("E", "m3"), empty in the other kinds.
        std::string code;
        /// Content path without extension ("res/Props/Tube").
        std::string file;
        std::string dragAnimation;
        float scale = 1.0f;
        std::string pickSound;
        std::string loopSound;
        /// Pet slot ← attachment, set when the scene is built.
        std::vector<std::pair<std::string, std::string>> setupAttachments;
        std::vector<Step> script;
        /// The tool's node name ("tissue" for the kitchen's last tool).
        std::string name;
        /// Switched off when the scene is built.
        bool startsDisabled = false;
    };

    /// The complaint codes in the order they are examined (also the panel order).
    static const std::vector<std::string>& complaintAlphabet();
    /// What an empty "Tools" string stands for: every code but m5 and m6.
    static const char* DEFAULT_TOOLS;

    /// The hospital tools for a level's "Tools" string, in alphabet order; a code counts once however
    /// often it occurs, unknown letters are ignored, "" means `DEFAULT_TOOLS`. When both plasters (S)
    /// and stitches (C) are asked for, the stitches are left out: the plasters cover every cut first,
    /// and a needle with no cut left to find could never finish the scene.
    static std::vector<Tool> hospitalTools(const std::string& toolsString);
    /// The eight foods, then the tissue box (named "tissue", switched off).
    static std::vector<Tool> kitchenTools();
    /// The twelve toys.
    static std::vector<Tool> playgroundTools();
    /// The six cleaning tools.
    static std::vector<Tool> toiletTools();

    /// The kind's background picture: stem + (level mod 5 + 1) + ".png"; "" for an unknown kind.
    static std::string backgroundFile(int32_t kind, int32_t level);
};
