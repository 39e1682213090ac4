#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "game/props/TapToPlace.h"

#include <optional>
#include <string>
#include <vector>

namespace stage {
class SkeletonAnimation;
class Sprite;
} // namespace stage
namespace UICustom {
class PopupDelegates;
}
class ActionProp;
class DraggablePart;
class EnemyMG;

/// The board of the six small games a hospital tool opens in a popup. Types 0–3 are spot-cleaning
/// games: a dragged tool wipes out germs or wax pieces (`EnemyMG`) while its tip is within 30 units
/// of them, one enemy per frame. Types 4 and 5 are care close-ups of the pet with a row of care
/// tools. When no enemy is left and every care tool has finished, the update stops, the tool's loop
/// sound stops and, one second later, the game makes its popup dismissible and dismisses it.
///
/// The node's origin is the centre of the board picture; the opener puts it at the origin of the
/// popup's container. Main thread only.
class MiniGame : public stage::Node {
  public:
    enum GAME_TYPE : int {
        GERMS_BOARD_A = 0,
        GERMS_BOARD_B = 1,
        TEETH_GERMS = 2,
        EAR_WAX = 3,
        FEET_CLEAN = 4,
        TEETH_REPAIR = 5,
    };

    static MiniGame* create();
    ~MiniGame() override;
    /// Fits the node to the screen and starts the per-frame update; true.
    bool init() override;
    /// Stores the kind and builds that game; called once, right after `create`. A value outside
    /// 0–5, or a game whose tool or close-up skeleton does not load, is logged and closes its popup
    /// a second later rather than trapping the player in a game that cannot be won.
    void setType(GAME_TYPE type);
    /// Wanders the germs and applies the tool's hits.
    void update(float dt) override;
    /// The sparkle, chime and punch where an enemy was finished (mini-game coordinates).
    void PlayAnimationAt(const stage::Vec2& position);
    /// Ends the game once nothing is left to do.
    void checkEndMiniGame();

    /// Set by the opener right after `setType`.
    UICustom::PopupDelegates* popup = nullptr;
    DraggablePart* tool = nullptr;
    GAME_TYPE gameType = GERMS_BOARD_A;
    /// Germs or wax pieces still on the board.
    stage::Vector<EnemyMG*> enemies;
    stage::Sprite* board = nullptr;
    bool enemiesMove = true;
    int propCount = 0;
    int propsDone = 0;
    /// The close-up of types 4 and 5; null otherwise.
    stage::SkeletonAnimation* pet = nullptr;

    static constexpr float HIT_RADIUS = 30.0f;
    static constexpr float HIT_DAMAGE = 2.5f;
    static constexpr float EDGE_MARGIN = 12.0f;
    /// Tap-to-place: how near an enemy (board units) a tap must land to send the tool after it.
    static constexpr float TAP_PLACE_RADIUS = 110.0f;
    /// Least room between two care tools' pictures in a close-up row.
    static constexpr float CARE_TOOL_GAP = 16.0f;

    /// One care tool of a close-up and its script (the tables live with the set-up).
    struct CareTool;

  protected:
    MiniGame() = default;
    template <class T, class... A> friend T* stage::createWithInit(A&&...);

  private:
    /// The tool of the spot-cleaning games (also parked off-screen in the close-ups).
    void addSpotTool(const std::string& file, float x, const std::string& pick, const std::string& drop,
                     const std::string& loop);
    void addBoard(const std::string& file);
    /// Germ k (1–4), not yet placed or added.
    EnemyMG* makeGerm(int k);
    void buildGermsBoard(bool framed);
    void buildTeethGerms();
    void buildEarWax();
    void buildFeetClean();
    void buildTeethRepair();
    /// A care tool of the close-ups, added at (x, −305), counting toward `propCount`.
    ActionProp* addCareTool(const std::string& file, float x, float scale);
    /// Logs why the game cannot be played and closes it like a won one.
    void giveUp(const char* why);
    /// The close-ups' parked cotton bud, far off-screen where it plays no part.
    void parkSpotTool();
    /// Makes, counts and scripts the care tools of a close-up, in order.
    void addCareTools(const CareTool* tools, std::size_t count);
    /// Leaves a row of care tools where the layout puts them while their pictures keep CARE_TOOL_GAP
    /// apart; otherwise spreads the whole row evenly, in order, centred on the board.
    void keepApart(const std::vector<ActionProp*>& row);
    /// The tool's working tip in mini-game coordinates.
    stage::Vec2 toolTip() const;
    /// Tap-to-place for the tool: the enemy nearest the tap (tool space), chased while it lasts.
    std::optional<TapPlace> enemyPlaceAt(const stage::Vec2& toolPoint);
};
