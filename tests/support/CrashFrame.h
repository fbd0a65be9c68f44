#pragma once
// The frame pattern of the settings crash test: what StoreCrashChild writes in one frame and
// how the test reads back a store the killed child left. Shared by the child and the test.

#include <cstdint>
#include <string>

#include <fmt/core.h>

#include "engine/core/Result.h"
#include "engine/store/SettingsStore.h"

namespace engine::test {

struct CrashFrame {
    static constexpr int kCounters = 6;

    /// Writes frame `value` (≥ 1, below 2^24 so the float stays exact): every key is derived
    /// from it, so a store holding parts of two frames is detectable. The blob's size varies
    /// from frame to frame so writes, and the moments a kill can cut, vary with it.
    static void Write(SettingsStore& store, int value) {
        store.SetInt("frame", value);
        store.SetFloat("frame.half", static_cast<float>(value) * 0.5f);
        store.SetString("frame.text", fmt::format("frame {}", value));
        store.SetString("frame.blob", Blob(value));
        for (int i = 0; i < kCounters; ++i) {
            store.SetInt(CounterKey(i), value + i);
        }
        if (value % 2 == 1) {
            store.SetInt("frame.odd", value);
        } else {
            store.DeleteKey("frame.odd");
        }
    }

    /// The frame the store holds, 0 for an empty store; an error saying which key disagrees
    /// when the keys do not all come from one frame.
    static Result<int> Read(const SettingsStore& store) {
        if (store.Size() == 0) {
            return 0;
        }
        const int value = store.GetInt("frame");
        const std::size_t keys = 4 + kCounters + (value % 2 == 1 ? 1 : 0);
        auto mismatch = [&](const char* key) {
            return Error{fmt::format("frame {}: {} disagrees", value, key)};
        };
        if (value <= 0) {
            return mismatch("frame");
        }
        if (store.Size() != keys) {
            return mismatch("the key count");
        }
        if (store.GetFloat("frame.half") != static_cast<float>(value) * 0.5f) {
            return mismatch("frame.half");
        }
        if (store.GetString("frame.text") != fmt::format("frame {}", value)) {
            return mismatch("frame.text");
        }
        if (store.GetString("frame.blob") != Blob(value)) {
            return mismatch("frame.blob");
        }
        for (int i = 0; i < kCounters; ++i) {
            if (store.GetInt(CounterKey(i)) != value + i) {
                return mismatch("a counter");
            }
        }
        if (value % 2 == 1 && store.GetInt("frame.odd") != value) {
            return mismatch("frame.odd");
        }
        return value;
    }

private:
    static std::string CounterKey(int i) { return std::string("counter\0", 8) + char('0' + i); }
    static std::string Blob(int value) {
        const std::size_t size = static_cast<std::size_t>(value) * 7919u % 40000u;
        return std::string(size, static_cast<char>(value % 251));
    }
};

}  // namespace engine::test
