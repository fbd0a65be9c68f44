#pragma once
// Base of everything that can be destroyed while others still point at it (scene objects
// and components). Each live Object holds a slot in a process-wide table of generations;
// WeakRef checks the generation, so a reference to a destroyed object reads as null
// instead of dangling. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }
    /// Takes a new generation in the same slot: every WeakRef taken before reads null, as if
    /// the object had been destroyed. For an object kept and handed out again (a pooled copy).
    void RenewGeneration();

    /// True while an object with this slot and generation exists.
    static bool IsAlive(uint32_t slot, uint32_t generation);
    /// Logs that a call through the named reference was skipped because its target is gone.
    static void LogGone(std::string_view name);

private:
    uint32_t slot_;
    uint32_t generation_;
};

/// A non-owning, generation-checked reference. Get() is null once the target is destroyed.
template <class T>
class WeakRef {
public:
    using Pointee = T;

    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target) { Reset(target); }
    WeakRef(T& target) { Reset(&target); }

    template <class U>
    requires std::is_convertible_v<U*, T*> WeakRef(const WeakRef<U>& other) { Reset(other.Get()); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            const Object& base = *target;
            slot_ = base.Slot();
            generation_ = base.Generation();
        }
    }

    T* Get() const { return ptr_ && Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    /// As Get, but a reference whose target has gone is logged by name ("the call through
    /// GameUiController.instance is skipped"): for references that should be there.
    T* GetOrLog(std::string_view name) const {
        T* target = Get();
        if (!target) {
            Object::LogGone(name);
        }
        return target;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    /// True when both name the same target, or both are empty or gone.
    bool operator==(const WeakRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
