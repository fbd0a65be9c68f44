#pragma once
// Runs the timed routines and delayed calls of one world, in the order they were started.
// Owned by the World; resumed once per frame in the routine phase.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class Component;
class Time;
struct OperationInfo;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait; returns its id (0 when it finished at once).
    RoutineId Start(Component& owner, Routine routine);
    /// Ends every routine of the owner (delayed calls are kept).
    void StopRoutinesOf(const Component& owner);

    void Invoke(Component& owner, const OperationInfo& op, float delaySeconds, float repeatSeconds);
    /// Cancels the owner's delayed calls of the operation.
    void CancelInvoke(const Component& owner, std::string_view op);
    bool IsInvoking(const Component& owner, std::string_view op) const;

    /// Resumes what is due this frame, in start order. Work started meanwhile waits for a later
    /// frame.
    void RunDue();

    /// Drops everything (world shutdown).
    void Clear();

    size_t ActiveCount() const;

private:
    struct Entry {
        RoutineId id = 0;
        WeakRef<Component> owner;
        Routine::Handle handle;             // a routine, or null for a delayed call
        const OperationInfo* op = nullptr;  // a delayed call
        double repeatSeconds = -1.0;
        WaitKind waitKind = WaitKind::NextFrame;
        double due = 0.0;
        int64_t armedFrame = 0;  // the frame in which the wait began; resume only after it
        bool dead = false;
        bool running = false;
    };

    void Arm(Entry& entry, WaitKind kind, double seconds);
    bool IsDue(const Entry& entry) const;
    /// Resumes entry i's coroutine; returns false when it finished or was stopped.
    bool Resume(size_t i);
    void DestroyEntry(Entry& entry);

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    bool anyDead_ = false;
};

}  // namespace engine
