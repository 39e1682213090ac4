/*
 * Animates physics constraints in two ways: one timeline blends a keyed setting into the live
 * constraint, the other restarts simulations when playback passes a key. Both take a constraint
 * index, where a negative one addresses many constraints at once, and both skip inactive
 * constraints. The values written here are read by the constraint's next update, so keys steer the
 * simulation and do not pose the bone directly.
 */
#include "spine/PhysicsConstraintTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

namespace {

// An index of -1 wraps to the largest uint32_t, which gives global timelines an owner value
// distinct from real indices.
uint32_t ownerOf(int constraintIndex) { return static_cast<uint32_t>(constraintIndex); }

// Tells whether a constraint accepts global keys for this property; anything not listed is treated
// as mix.
bool isGlobal(Property p, const PhysicsConstraintData& d) {
    switch (p) {
    case Property::PhysicsInertia:
        return d.inertiaGlobal;
    case Property::PhysicsStrength:
        return d.strengthGlobal;
    case Property::PhysicsDamping:
        return d.dampingGlobal;
    case Property::PhysicsMass:
        return d.massGlobal;
    case Property::PhysicsWind:
        return d.windGlobal;
    case Property::PhysicsGravity:
        return d.gravityGlobal;
    default:
        return d.mixGlobal;
    }
}

} // namespace

PhysicsConstraintTimeline::PhysicsConstraintTimeline(Property property, std::size_t frameCount, int constraintIndex)
    : CurveTimeline(Kind::Other, frameCount, 2, {makePropertyId(property, ownerOf(constraintIndex))}),
      property_(property), constraintIndex_(constraintIndex) {}

void PhysicsConstraintTimeline::setFrame(std::size_t frame, float time, float value) {
    frames_[frame * 2] = time;
    frames_[frame * 2 + 1] = value;
}

// Picks the live field and its setup value, then blends them in one place at the end. Mass returns
// early because it needs converting both ways.
void PhysicsConstraintTimeline::applyTo(PhysicsConstraint& c, float time, float alpha, MixBlend blend) const {
    const PhysicsConstraintData& d = c.data();
    float* value;
    float setup;
    switch (property_) {
    case Property::PhysicsInertia:
        value = &c.inertia, setup = d.inertia;
        break;
    case Property::PhysicsStrength:
        value = &c.strength, setup = d.strength;
        break;
    case Property::PhysicsDamping:
        value = &c.damping, setup = d.damping;
        break;
    case Property::PhysicsWind:
        value = &c.wind, setup = d.wind;
        break;
    case Property::PhysicsGravity:
        value = &c.gravity, setup = d.gravity;
        break;
    // Blending happens on mass, not on its inverse: a stored 0.5 goes in as mass 2, and a blended
    // mass of 4 is stored as 0.25.
    case Property::PhysicsMass: {
        const float mass = absoluteValue(time, alpha, blend, 1 / c.massInverse, 1 / d.massInverse);
        c.massInverse = 1 / mass;
        return;
    }
    default:
        value = &c.mix, setup = d.mix;
        break;
    }
    *value = absoluteValue(time, alpha, blend, *value, setup);
}

void PhysicsConstraintTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                      MixBlend blend, MixDirection) const {
    const auto& constraints = skeleton.physicsConstraints();
    // A timeline aimed at one constraint ignores the global flags.
    if (constraintIndex_ >= 0) {
        PhysicsConstraint& c = *constraints[static_cast<std::size_t>(constraintIndex_)];
        if (c.isActive()) applyTo(c, time, alpha, blend);
        return;
    }
    for (const auto& c : constraints)
        if (c->isActive() && isGlobal(property_, c->data())) applyTo(*c, time, alpha, blend);
}

// A frame holds just its time, since crossing it is the whole message.
PhysicsResetTimeline::PhysicsResetTimeline(std::size_t frameCount, int constraintIndex)
    : Timeline(Kind::Other, frameCount, 1, {makePropertyId(Property::PhysicsReset, ownerOf(constraintIndex))}),
      constraintIndex_(constraintIndex) {}

void PhysicsResetTimeline::apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>*, float,
                                 MixBlend, MixDirection) const {
    bool crossed = false;
    // Crossing several keys in one call still resets each constraint once.
    forEachCrossedKey(lastTime, time, [&](std::size_t) { crossed = true; });
    if (!crossed) return;
    const auto& constraints = skeleton.physicsConstraints();
    if (constraintIndex_ >= 0) {
        PhysicsConstraint& c = *constraints[static_cast<std::size_t>(constraintIndex_)];
        if (c.isActive()) c.reset();
        return;
    }
    // Unlike the settings, a global reset checks no flag and reaches every active constraint.
    for (const auto& c : constraints)
        if (c->isActive()) c->reset();
}

} // namespace spine
