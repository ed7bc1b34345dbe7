/*
 * Tells whether a sequence still runs; a freed entry counts as ended.
 */
#include "platform/engine/SequenceHandle.h"

#include "platform/engine/SequenceScheduler.h"

bool SequenceHandle::IsRunning() const {
    auto entry = entry_.lock();
    return entry && !entry->finished && !entry->stopped;
}
