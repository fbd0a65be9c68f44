#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/OperationInfo.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Waits are given in float seconds and measured on double clocks: a microsecond of slack
// keeps a 0.2 s wait from slipping a frame on the float's rounding.
constexpr double kDueTolerance = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Arm(Entry& entry, WaitKind kind, double seconds) {
    entry.waitKind = kind;
    entry.armedFrame = time_.FrameCount();
    switch (kind) {
        case WaitKind::NextFrame:
            entry.due = 0.0;
            break;
        case WaitKind::GameTime:
            // Counted from the present clock reading, so an overrun is not caught up: a repeat of
            // 0.5 s that was due at 1.0 but ran at 1.02 is next due at 1.52.
            entry.due = time_.GameTime() + seconds;
            break;
        case WaitKind::RealTime:
            entry.due = time_.RealTime() + seconds;
            break;
    }
}

bool RoutineScheduler::IsDue(const Entry& entry) const {
    if (time_.FrameCount() <= entry.armedFrame) {
        return false;  // never in the frame the wait began: a 0 s wait resumes next frame
    }
    switch (entry.waitKind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            // 0.2f widens to about 0.200000003, so a wait begun at 0 is still 3e-9 short when the
            // clock reads 0.2; the slack lets it through.
            return time_.GameTime() + kDueTolerance >= entry.due;
        case WaitKind::RealTime:
            return time_.RealTime() + kDueTolerance >= entry.due;
    }
    return false;
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Entry entry;
    entry.id = nextId_++;
    entry.owner.Reset(&owner);
    entry.handle = routine.Release();
    if (!entry.handle) {
        return 0;
    }
    // Stored before its first run, so that Stop and StopRoutinesOf can find the routine while it
    // runs.
    entries_.push_back(entry);
    if (!Resume(entries_.size() - 1)) {
        return 0;
    }
    return entry.id;
}

bool RoutineScheduler::Resume(size_t i) {
    Routine::Handle handle = entries_[i].handle;
    // While this is set, Stop and StopRoutinesOf only mark the entry: destroying a coroutine that
    // is not suspended is undefined, so its frame goes below, once resume has returned.
    entries_[i].running = true;
    handle.resume();
    // The routine may have started others (entries_ may have moved) or stopped itself.
    Entry& entry = entries_[i];
    entry.running = false;
    if (entry.dead || handle.done()) {
        DestroyEntry(entry);
        return false;
    }
    const auto& promise = handle.promise();
    Arm(entry, promise.waitKind, promise.waitSeconds);
    return true;
}

void RoutineScheduler::StopRoutinesOf(const Component& owner) {
    for (Entry& entry : entries_) {
        if (entry.handle && !entry.dead && entry.owner == &owner) {
            entry.dead = true;
            anyDead_ = true;
            if (!entry.running) {
                DestroyEntry(entry);
            }
        }
    }
}

void RoutineScheduler::Invoke(Component& owner, const OperationInfo& op, float delaySeconds,
                              float repeatSeconds) {
    Entry entry;
    entry.id = nextId_++;
    entry.owner.Reset(&owner);
    entry.op = &op;
    entry.repeatSeconds = repeatSeconds;
    Arm(entry, WaitKind::GameTime, std::max(0.0f, delaySeconds));
    entries_.push_back(entry);
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view op) {
    for (Entry& entry : entries_) {
        if (entry.op && !entry.dead && entry.owner == &owner && entry.op->name == op) {
            entry.dead = true;
            anyDead_ = true;
        }
    }
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view op) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.op && !entry.dead && entry.owner == &owner && entry.op->name == op;
    });
}

void RoutineScheduler::RunDue() {
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.dead) {
            continue;
        }
        Component* owner = entry.owner.Get();
        if (!owner) {
            entry.dead = true;  // the owner is gone: the routine ends with it
            anyDead_ = true;
            DestroyEntry(entry);
            continue;
        }
        if (!IsDue(entry)) {
            continue;
        }
        if (entry.handle) {
            if (!Resume(i)) {
                anyDead_ = true;
            }
            continue;
        }
        const OperationInfo* op = entry.op;
        // A negative repeat means a single call. The entry is armed or marked before the call,
        // because the call may add entries and leave the reference dangling; op was copied out for
        // the same reason.
        if (entry.repeatSeconds >= 0.0) {
            Arm(entry, WaitKind::GameTime, entry.repeatSeconds);
        } else {
            entry.dead = true;
            anyDead_ = true;
        }
        op->call(*owner, Value());
    }
    if (anyDead_) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        anyDead_ = false;
    }
}

void RoutineScheduler::DestroyEntry(Entry& entry) {
    entry.dead = true;
    anyDead_ = true;
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Clear() {
    for (Entry& entry : entries_) {
        DestroyEntry(entry);
    }
    entries_.clear();
}

size_t RoutineScheduler::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace engine
