#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <optional>
#include <string>

namespace stage {
class Touch;
}
class DragFollower;

/// A place that a part held by tap-to-place can be sent to, as its owner describes it for one tap.
struct TapPlace {
    /// For logs and the automated player: "Thorn1", "plate", "germ 2".
    std::string name;
    /// Where the part's working tip should be, in the part's own space, asked every frame (pets
    /// animate, germs wander); nothing once the target has gone (the part stays where it got to).
    std::function<std::optional<stage::Vec2>()> where;
    /// The part's job there is done: the step advanced, the germ went, the piece snapped.
    std::function<bool()> done;
    /// Something started there is still under way (an action playing): waiting does not time out.
    std::function<bool()> waiting;
    /// After the job the part has more to do, so it stays held for the next tap.
    std::function<bool()> more;
    /// Worked while the finger stays down (rubbing, spraying, wiping) rather than just reached.
    bool rub = false;
};

/// Tap-to-place for one draggable part, an alternative to dragging it for players who cannot hold a
/// drag steady. A tap on the part grabs it as a finger would and then keeps it held, gently
/// pulsing, instead of letting it go. A tap on a place for it (its owner's `findTapPlace`) sends it
/// there: a synthesised finger travels to the place and the part's own follow step pulls the part
/// after it, lifted over whatever lies on the way; at the place the part is dragged by that finger,
/// so the per-frame checks, steps, sounds and events are exactly those of a drag. A rub
/// place is worked while that finger stays down; lifting it leaves the part held on the spot. Any
/// other tap, a popup over the part, or the part going out of sight puts the part back, which is the
/// release of a drag. A finger that moves more than DRAG_SLOP on the part before lifting is an
/// ordinary drag.
///
/// Owned by its part, which calls the four touch hooks first from its own touch handlers; does
/// anything only while PlayOptions::oneTapPlay() is on when a touch begins. Main thread only.
class TapToPlace {
  public:
    enum class State {
        Idle,       ///< not involved: touches are the part's own
        Pressed,    ///< a finger is down on the part, tap or drag not yet told apart
        Lifted,     ///< held, waiting for the tap on a place
        Travelling, ///< on its way to the place
        Holding,    ///< at the place, working it
        Settling,   ///< the job is done; waiting for the part to be ready for the next one
    };

    /// Movement (part units) that turns a press on the part into an ordinary drag.
    static constexpr float DRAG_SLOP = 30.0f;
    /// Travel speed of the synthesised finger (part units per second) and its time limits (seconds).
    static constexpr float TRAVEL_SPEED = 1400.0f;
    static constexpr float TRAVEL_MIN = 0.3f;
    static constexpr float TRAVEL_MAX = 0.8f;
    /// How long the part stays at a place that is not a rub without the job getting done before it
    /// is put back (the pet refuses a food, say), not counting time spent waiting.
    static constexpr float HOLD_LIMIT = 0.75f;
    /// Longest stay at such a place however long something there takes.
    static constexpr float WAIT_LIMIT = 8.0f;
    /// Longest wait, after a job, for the part to be switched on again before it is let go.
    static constexpr float SETTLE_LIMIT = 2.0f;
    /// The held look: the picture grows by up to PULSE_GROWTH and back, once per PULSE_PERIOD s.
    static constexpr float PULSE_GROWTH = 0.1f;
    static constexpr float PULSE_PERIOD = 1.0f;
    /// Sideways rub on a rub place (part units) and its rate (per second).
    static constexpr float RUB_AMPLITUDE = 18.0f;
    static constexpr float RUB_RATE = 1.5f;

    explicit TapToPlace(DragFollower& part);
    TapToPlace(const TapToPlace&) = delete;
    TapToPlace& operator=(const TapToPlace&) = delete;

    /// Before the part's own handling of a touch that began at `nodePoint` (part space). True: the
    /// touch is taken here and the part does nothing more with it.
    bool touchBegan(const stage::Touch* touch, const stage::Vec2& nodePoint);
    /// The part's own handling just grabbed the part for a drag with this touch.
    void grabbed(const stage::Touch* touch, const stage::Vec2& nodePoint);
    /// Before the part's own handling of a move; true: taken here.
    bool touchMoved(const stage::Touch* touch, const stage::Vec2& nodePoint);
    /// Before the part's own handling of an end or cancel; true: taken here.
    bool touchEnded(const stage::Touch* touch, bool cancelled);

    /// Lets go of the part as a lifted finger would (release handlers, the way home) and forgets it.
    void putBack();

    State state() const { return state_; }
    /// The place the part was last sent to ("" before any).
    const std::string& placeName() const { return place_.name; }

  private:
    void tick(float dt);
    void toLifted();
    void forgetPlace();
    void startTravel(const TapPlace& place, int touchId);
    /// Forgets the part without running any handler: its own code already decided what happens.
    void toIdle();
    void schedule();
    /// The part's goal for its held point: the place's tip goal minus the tip's offset.
    void refreshGoal();
    /// Starts the loop sound and the drag animation again, as a grab does.
    void startWork();
    void stopWork();
    bool partShown() const;
    /// A popup other than one holding the part lies over the running scene.
    bool covered() const;

    DragFollower& part_;
    State state_ = State::Idle;
    TapPlace place_;
    int pressId_ = 0;
    int placeId_ = 0;
    bool fingerDown_ = false;
    stage::Vec2 pressPoint_;
    /// Where the part was when the finger came down, and whether it is pulled back there.
    stage::Vec2 rest_;
    bool settleBack_ = false;
    stage::Vec2 start_;
    stage::Vec2 goal_;
    float travelTime_ = 0;
    float clock_ = 0;
    float held_ = 0;
    bool scheduled_ = false;
};
