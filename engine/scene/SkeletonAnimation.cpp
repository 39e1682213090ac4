/*
 * Plays a Spine skeleton as a scene node. initWithData() builds a skeleton, the mix data and an
 * animation state from one loaded entry; update() then lets the state pose the skeleton, and
 * draw() hands that pose to the drawer. Events from the state go to listeners for the whole node
 * and to listeners for a single track entry, which are kept in a map keyed by the entry's address.
 * Until a load succeeds there is no skeleton or state, and calls that need them do nothing or
 * return null, false or a neutral value.
 */
#include "engine/scene/SkeletonAnimation.h"

#include "engine/base/Log.h"

#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/AnimationStateData.h"
#include "spine/Bone.h"
#include "spine/MeshAttachment.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/Slot.h"

namespace stage {

SkeletonAnimation::SkeletonAnimation() = default;

// Order matters: dying_ silences both kinds of listener before the state goes, and the state goes
// before the mix data it was built on.
SkeletonAnimation::~SkeletonAnimation() {
    // The state may report end/dispose while it goes; nothing of ours may hear it by then.
    dying_ = true;
    state_.reset();
    stateData_.reset();
    skeleton_.reset();
}

// A failed load still returns a node, only one without a skeleton, so a non-null result does not
// prove that the files were read.
SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = createWithInit<SkeletonAnimation>();
    if (node) node->initWithJsonFile(jsonFile, atlasFile, scale);
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonDataCache::EntryPtr data) {
    auto* node = createWithInit<SkeletonAnimation>();
    if (node) node->initWithData(std::move(data));
    return node;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return initWithData(SkeletonDataCache::getInstance()->loadPrivate(jsonFile, atlasFile, scale));
}

bool SkeletonAnimation::initWithData(SkeletonDataCache::EntryPtr data) {
    // Refusing before any member is touched leaves the node as it was.
    if (!data || !data->data) return false; // the loader has logged why
    // Everything below reads through data_, because the argument has been moved from.
    data_ = std::move(data);
    skeleton_ = std::make_unique<spine::Skeleton>(*data_->data);
    stateData_ = std::make_unique<spine::AnimationStateData>(*data_->data);
    // Needs stateData_ to exist already, and setupState() in turn needs state_.
    state_ = std::make_unique<spine::AnimationState>(*stateData_);
    setupState();
    // Gives the bones a world transform before the first frame step, so bounds and bone positions
    // can be asked for right after creation.
    skeleton_->setToSetupPose();
    skeleton_->updateWorldTransform(spine::Physics::Reset);
    return true;
}

// Installs the one function that passes events to the listeners of the whole node. It captures
// `this`, which is valid for as long as the node owns the state.
void SkeletonAnimation::setupState() {
    state_->setListener(
        [this](spine::AnimationState&, spine::EventType type, spine::TrackEntry& entry, const spine::Event* event) {
            if (dying_) return;
            // Stays null only in the Event case, whose listener has another signature; that case
            // is split off below before the pointer is followed.
            TrackListener* listener = nullptr;
            switch (type) {
            case spine::EventType::Start:
                listener = &startListener_;
                break;
            case spine::EventType::Interrupt:
                listener = &interruptListener_;
                break;
            case spine::EventType::End:
                listener = &endListener_;
                break;
            case spine::EventType::Complete:
                listener = &completeListener_;
                break;
            case spine::EventType::Dispose:
                listener = &disposeListener_;
                break;
            case spine::EventType::Event:
                break;
            }
            // Copies: a listener may replace itself while it runs.
            if (type == spine::EventType::Event) {
                if (EventListener l = eventListener_) l(&entry, event);
            } else if (TrackListener l = *listener) {
                l(&entry);
            }
            // The map is keyed by address, and a later entry may be allocated at the same one;
            // without the erase it would inherit the old listeners. The entry's own function looks
            // itself up in this map, so it hears nothing more after this.
            if (type == spine::EventType::Dispose) entryListeners_.erase(&entry);
        });
}

// Returns the listener record of an entry, making it on first use. Only then is the entry's own
// function installed: setting a start and then an end listener installs it once and fills two
// fields of the same record. A null entry gives null, which the setters below ignore.
SkeletonAnimation::EntryListeners* SkeletonAnimation::listenersOf(spine::TrackEntry* entry) {
    if (!entry) return nullptr;
    auto [it, fresh] = entryListeners_.try_emplace(entry);
    if (fresh) {
        // Replaces whatever listener the entry had. It captures the node and not the record, and
        // finds the record by address at each event, so listeners set later are picked up too.
        entry->listener = [this](spine::AnimationState&, spine::EventType type, spine::TrackEntry& e,
                                 const spine::Event* event) {
            if (dying_) return;
            auto found = entryListeners_.find(&e);
            // The record is gone once the entry's Dispose event has passed through the state's
            // listener.
            if (found == entryListeners_.end()) return;
            const EntryListeners ls = found->second; // a listener may change them while it runs
            switch (type) {
            case spine::EventType::Start:
                if (ls.start) ls.start(&e);
                break;
            case spine::EventType::Interrupt:
                if (ls.interrupt) ls.interrupt(&e);
                break;
            case spine::EventType::End:
                if (ls.end) ls.end(&e);
                break;
            case spine::EventType::Complete:
                if (ls.complete) ls.complete(&e);
                break;
            case spine::EventType::Dispose:
                if (ls.dispose) ls.dispose(&e);
                break;
            case spine::EventType::Event:
                if (ls.event) ls.event(&e, event);
                break;
            }
        };
    }
    return &it->second;
}

// Like the setters below, changes one field and leaves the others alone; an empty function
// switches that event off. Since null entries are ignored, the result of setAnimation() can be
// passed straight in even when the name was unknown.
void SkeletonAnimation::setTrackStartListener(spine::TrackEntry* entry, TrackListener listener) {
    if (auto* ls = listenersOf(entry)) ls->start = std::move(listener);
}
void SkeletonAnimation::setTrackInterruptListener(spine::TrackEntry* entry, TrackListener listener) {
    if (auto* ls = listenersOf(entry)) ls->interrupt = std::move(listener);
}
void SkeletonAnimation::setTrackEndListener(spine::TrackEntry* entry, TrackListener listener) {
    if (auto* ls = listenersOf(entry)) ls->end = std::move(listener);
}
void SkeletonAnimation::setTrackDisposeListener(spine::TrackEntry* entry, TrackListener listener) {
    if (auto* ls = listenersOf(entry)) ls->dispose = std::move(listener);
}
void SkeletonAnimation::setTrackCompleteListener(spine::TrackEntry* entry, TrackListener listener) {
    if (auto* ls = listenersOf(entry)) ls->complete = std::move(listener);
}
void SkeletonAnimation::setTrackEventListener(spine::TrackEntry* entry, EventListener listener) {
    if (auto* ls = listenersOf(entry)) ls->event = std::move(listener);
}

// --- tracks -----------------------------------------------------------------------------------------

const spine::Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    // Reads data_ without a test, so callers check state_ first; the two are set together in
    // initWithData().
    const spine::Animation* animation = data_->data->findAnimation(name);
    if (!animation) logError("skeleton '%s': no animation '%s'", data_->jsonPath.c_str(), name.c_str());
    return animation;
}

// An unknown name is logged and gives null, and the track keeps playing what it had.
spine::TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) return nullptr;
    const spine::Animation* animation = findAnimation(name);
    return animation ? state_->setAnimation(track, animation, loop) : nullptr;
}

// The name is looked up before anything is queued, so an unknown one leaves the queue unchanged.
spine::TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) return nullptr;
    const spine::Animation* animation = findAnimation(name);
    return animation ? state_->addAnimation(track, animation, loop, delay) : nullptr;
}

// Needs no name lookup, so a missing state is the only reason for null that is decided here.
spine::TrackEntry* SkeletonAnimation::setEmptyAnimation(int track, float mixDuration) {
    return state_ ? state_->setEmptyAnimation(track, mixDuration) : nullptr;
}

spine::TrackEntry* SkeletonAnimation::addEmptyAnimation(int track, float mixDuration, float delay) {
    return state_ ? state_->addEmptyAnimation(track, mixDuration, delay) : nullptr;
}

void SkeletonAnimation::setEmptyAnimations(float mixDuration) {
    if (state_) state_->setEmptyAnimations(mixDuration);
}

void SkeletonAnimation::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
}

void SkeletonAnimation::clearTracks() {
    if (state_) state_->clearTracks();
}

// The entry belongs to the state. Do not keep the pointer past its Dispose event.
spine::TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    return state_ ? state_->getCurrent(track) : nullptr;
}

// Sets the fade for one direction only; going back from `to` to `from` needs a call of its own.
// The mix data is made per node, so other nodes using the same skeleton data keep their own times.
void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    if (!stateData_) return;
    // Looked up here so the refusal is logged once, with the file's path.
    const spine::Animation* a = data_->data->findAnimation(from);
    const spine::Animation* b = data_->data->findAnimation(to);
    // One message covers both names, whichever of them is missing.
    if (a && b) stateData_->setMix(a, b, duration);
    else
        logError("skeleton '%s': cannot mix '%s' to '%s': no such animation", data_->jsonPath.c_str(), from.c_str(),
                 to.c_str());
}

void SkeletonAnimation::setDefaultMix(float duration) {
    if (stateData_) stateData_->setDefaultMix(duration);
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

// Without a state the answer is 1, even after setTimeScale(), since that call had nowhere to store
// its value.
float SkeletonAnimation::getTimeScale() const { return state_ ? state_->timeScale() : 1.f; }

// --- skins, bones, slots ----------------------------------------------------------------------------

bool SkeletonAnimation::setSkin(const std::string& skinName) {
    if (!skeleton_) return false;
    // The skeleton reports an unknown name by returning false; the log adds which file was asked.
    if (!skeleton_->setSkin(skinName)) {
        logError("skeleton '%s': no skin '%s'", data_->jsonPath.c_str(), skinName.c_str());
        return false;
    }
    return true;
}

// The bone belongs to skeleton_, so the pointer must not be used after this node is gone. An
// unknown name is not logged here, unlike in setSkin().
spine::Bone* SkeletonAnimation::findBone(const std::string& boneName) const {
    return skeleton_ ? skeleton_->findBone(boneName) : nullptr;
}

spine::Slot* SkeletonAnimation::findSlot(const std::string& slotName) const {
    return skeleton_ ? skeleton_->findSlot(slotName) : nullptr;
}

// A false result does not tell a missing slot from a missing attachment, and the message names
// both.
bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    if (!skeleton_) return false;
    if (!skeleton_->setAttachment(slotName, attachmentName)) {
        logError("skeleton '%s': cannot show '%s' on slot '%s': no such slot or attachment", data_->jsonPath.c_str(),
                 attachmentName.c_str(), slotName.c_str());
        return false;
    }
    return true;
}

spine::Attachment* SkeletonAnimation::getAttachment(const std::string& slotName,
                                                    const std::string& attachmentName) const {
    return skeleton_ ? skeleton_->getAttachment(slotName, attachmentName) : nullptr;
}

// For use after bones were changed by hand, when world positions are needed before the next
// update().
void SkeletonAnimation::updateWorldTransform() {
    // Physics moves only with the frame step; a recompute in between keeps its current offsets.
    if (skeleton_) skeleton_->updateWorldTransform(spine::Physics::Pose);
}

// Resets bones and slots together; the two methods below do one half each. World transforms follow
// only at the next update() or updateWorldTransform(), and a playing animation poses the skeleton
// again in the next step.
void SkeletonAnimation::setToSetupPose() {
    if (skeleton_) skeleton_->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    if (skeleton_) skeleton_->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (skeleton_) skeleton_->setSlotsToSetupPose();
}

// Only regions and meshes are handled here. Other kinds give null, and so does a null argument,
// because dynamic_cast passes null through. The pointer leads into the attachment itself, so a
// write shows wherever that attachment is drawn.
spine::Color* SkeletonAnimation::getAttachmentColor(spine::Attachment* attachment) {
    if (auto* region = dynamic_cast<spine::RegionAttachment*>(attachment)) return &region->color;
    if (auto* mesh = dynamic_cast<spine::MeshAttachment*>(attachment)) return &mesh->color;
    return nullptr;
}

// Reads the world rotation, so the answer is as fresh as the last world transform update.
float SkeletonAnimation::getBoneNodeRotation(const spine::Bone* bone) {
    return bone ? toNodeRotation(bone->getWorldRotationX()) : 0.f;
}

// Computed from the current pose, so the box can change with every frame.
Rect SkeletonAnimation::getBoundingBox() const {
    float x = 0, y = 0, w = 0, h = 0;
    if (skeleton_) skeleton_->getBounds(x, y, w, h);
    // Both sides must be empty for this: a flat box 10 wide and 0 high still goes through the
    // transform. With nothing to show, the result is a box of no size at the node's position.
    if (w <= 0 && h <= 0) return Rect(getPosition(), Size::ZERO);
    return getNodeToParentTransform().applyToRect(Rect(x, y, w, h));
}

// --- scene graph ------------------------------------------------------------------------------------

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // The animation advances only through update(), so the node has to be scheduled whenever it
    // enters a scene.
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!state_) return;
    // A listener may remove this node from its parent; stay alive until the frame step is done.
    RefPtr<SkeletonAnimation> keep(this);
    // The order carries the frame: the state moves its clocks, apply() writes the local pose, the
    // skeleton's own time moves on, and the world transforms are computed last because they read
    // all of it. Swapping the last steps would draw bones one frame late.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->update(dt);
    skeleton_->updateWorldTransform(spine::Physics::Update);
}

// Draws the pose left by the last update and does not advance it, so drawing twice shows the same
// picture. Tint and opacity are the displayed ones, read anew at each draw.
void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!skeleton_) return;
    TriangleBatch::Look look;
    look.node = this;
    look.toWorld = nodeToWorld;
    look.tint = Color4B(getDisplayedColor(), getDisplayedOpacity());
    look.grey = isGreyscale();
    drawer_.draw(renderer, *skeleton_, look);
}

} // namespace stage
