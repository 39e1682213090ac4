#pragma once

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace stage {

/// A one-at-a-time touch listener that swallows what it claims, calling `owner`'s four handlers
/// (virtual ones dispatch as usual), bound to `owner` with scene-graph priority.
template <class T>
RefPtr<EventListenerTouchOneByOne> listenSwallowing(T* owner, bool (T::*began)(Touch*), void (T::*moved)(Touch*),
                                                    void (T::*ended)(Touch*), void (T::*cancelled)(Touch*)) {
    RefPtr<EventListenerTouchOneByOne> l(EventListenerTouchOneByOne::create());
    l->setSwallowTouches(true);
    l->onTouchBegan = [owner, began](Touch* t) { return (owner->*began)(t); };
    l->onTouchMoved = [owner, moved](Touch* t) { (owner->*moved)(t); };
    l->onTouchEnded = [owner, ended](Touch* t) { (owner->*ended)(t); };
    l->onTouchCancelled = [owner, cancelled](Touch* t) { (owner->*cancelled)(t); };
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l.get(), owner);
    return l;
}

} // namespace stage
