/*
 * Copies the definition's defaults into a key and keeps a pointer to that definition.
 */
#include "spine/Event.h"

#include "spine/EventData.h"

namespace spine {

Event::Event(float time, const EventData& data)
    : intValue(data.intValue), floatValue(data.floatValue), stringValue(data.stringValue), volume(data.volume),
      balance(data.balance), data_(&data), time_(time) {}

} // namespace spine
