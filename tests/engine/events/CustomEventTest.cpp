/*
 * Checks how named events reach their listeners: front-most node first, only while the node is on
 * the tree, and with listeners that come and go in the middle of a dispatch. Listeners made by the
 * fixture append a name to one shared list, so the order of delivery can be read from it.
 * EventRecorder is tested alongside as a separate way to see which events were sent.
 */
#include "support/EventRecorder.h"
#include "support/StageTest.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace {

class CustomEvents : public support::StageTest {
  protected:
    void SetUp() override {
        scene = stage::Scene::create();
        stage.run(scene);
        dispatcher = stage.director().getEventDispatcher();
    }
    // Puts a new node in front of its siblings, as the last child added, and ties the listener to
    // it. The caller gets a plain pointer, so a test that needs the node after its removal has to
    // hold it in a RefPtr.
    stage::Node* listen(const std::string& event, const std::string& who, stage::Node* parent = nullptr) {
        auto* n = stage::Node::create();
        (parent ? parent : scene)->addChild(n);
        dispatcher->addCustomEventListener(
            event, [this, who](stage::EventCustom&) { heard.push_back(who); }, n);
        return n;
    }
    stage::Scene* scene = nullptr;
    stage::EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> heard;
};

TEST_F(CustomEvents, DeliveredByNameToLiveListeners) {
    listen("EVENT_END", "a");
    listen("EVENT_END", "b");
    listen("EVENT_AWARD_STAR", "star");
    support::EventRecorder rec{"EVENT_END", "EVENT_AWARD_STAR"};
    dispatcher->dispatchCustomEvent("EVENT_END");
    dispatcher->dispatchCustomEvent("nobody listens");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a"})) << "front-most node first";
    // Recorded once per event sent, not once per listener, and the name it was not given is left
    // out.
    EXPECT_EQ(rec.received(), (std::vector<std::string>{"EVENT_END"}));
}

TEST_F(CustomEvents, ListenerFollowsItsNode) {
    stage::RefPtr<stage::Node> n(listen("e", "n"));
    n->removeFromParentAndCleanup(false);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_TRUE(heard.empty()) << "paused off the tree";
    scene->addChild(n.get());
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(heard.size(), 1u);
    const std::size_t count = dispatcher->getListenerCount();
    n->removeFromParent();
    EXPECT_EQ(dispatcher->getListenerCount(), count - 1) << "cleanup ends it";
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(CustomEvents, ChangesDuringDispatch) {
    stage::Node* back = listen("e", "back");
    auto* front = stage::Node::create();
    // Added after back and therefore in front of it, so this handler runs first and can remove
    // back before its turn.
    scene->addChild(front);
    dispatcher->addCustomEventListener(
        "e",
        [&](stage::EventCustom&) {
            heard.push_back("front");
            back->removeFromParent();                  // hears nothing more, even now
            listen("e", "new");                        // hears the next one
            dispatcher->dispatchCustomEvent("nested"); // nested dispatch is fine
        },
        front);
    listen("nested", "nested");
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"front", "nested"}));
    heard.clear();
    // With front gone, the listener it added is the only one left for this event.
    front->removeFromParent();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"new"}));
}

TEST_F(CustomEvents, ListenerRemovedAndAddedAgainInAHandlerHearsOnce) {
    stage::RefPtr<stage::EventListenerCustom> l(
        stage::EventListenerCustom::create("e", [&](stage::EventCustom&) { heard.push_back("l"); }));
    dispatcher->addEventListenerWithFixedPriority(l.get(), 5);
    // Taking the listener out and putting it back while a dispatch is running must leave a single
    // registration; a leftover entry would show up as a second "l" below.
    dispatcher->addCustomEventListener("flip", [&](stage::EventCustom&) {
        dispatcher->removeEventListener(l.get());
        dispatcher->addEventListenerWithFixedPriority(l.get(), 5);
    });
    dispatcher->dispatchCustomEvent("flip");
    heard.clear();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"l"}));
}

TEST_F(CustomEvents, RecorderIgnoresWhatItWasNotAskedFor) {
    support::EventRecorder rec{"a", "b"};
    for (const char* e : {"a", "c", "b", "a"}) dispatcher->dispatchCustomEvent(e);
    EXPECT_EQ(rec.received(), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(rec.count("a"), 2);
}

} // namespace
