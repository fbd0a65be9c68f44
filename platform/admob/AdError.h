#pragma once
// Why an AdMob ad failed to load or to show: a code, the domain that set it and a message,
// with a one-line text form for logs.

#include <string>

#include <fmt/core.h>

namespace platform::admob {

struct AdError {
    static constexpr int kInternalError = 0;
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNoFill = 3;
    static constexpr int kAdNotReady = 4;  ///< shown before it had loaded, or twice

    int code = kInternalError;
    std::string domain = "admob.sim";
    std::string message;

    std::string ToString() const {
        return fmt::format("Code: {}, Domain: {}, Message: {}", code, domain, message);
    }
};

}  // namespace platform::admob
