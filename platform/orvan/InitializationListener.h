#pragma once
// Receives the result of Orvan Ads' start-up (main thread).

#include <string>

#include "platform/orvan/InitializationError.h"

namespace platform::orvan {

class InitializationListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;

protected:
    ~InitializationListener() = default;
};

}  // namespace platform::orvan
