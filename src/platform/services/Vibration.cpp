/*
 * Turns each vibration or cancel request into a Call and stores it through Keep. Keep holds the
 * latest calls in a process-wide Record while its count goes on rising, so RecordedCount can
 * exceed the size of what Recorded returns. ClearRecorded resets both together.
 */
#include "platform/services/Vibration.h"

#include <string>

#include "platform/engine/Debug.h"

namespace {

struct Record {
    std::deque<Vibration::Call> calls;
    std::size_t count = 0;
};

Record& TheRecord() {
    static Record record;
    return record;
}

void Keep(Vibration::Call call) {
    Record& record = TheRecord();
    // Dropping the oldest first holds the size at kKeep: the 65th call pushes out the first, and
    // count reads 65.
    if (record.calls.size() == Vibration::kKeep) record.calls.pop_front();
    record.calls.push_back(std::move(call));
    ++record.count;
}

} // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
    Debug::Log("Vibrate " + std::to_string(milliseconds));
    Keep({Call::Kind::Milliseconds, milliseconds, {}, -1});
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    Keep({Call::Kind::Pattern, 0, pattern, repeat});
}

void Vibration::Vibrate() { Keep({Call::Kind::Default, 0, {}, -1}); }

void Vibration::Cancel() { Keep({Call::Kind::Cancel, 0, {}, -1}); }

const std::deque<Vibration::Call>& Vibration::Recorded() { return TheRecord().calls; }

std::size_t Vibration::RecordedCount() { return TheRecord().count; }

void Vibration::ClearRecorded() {
    TheRecord().calls.clear();
    TheRecord().count = 0;
}
