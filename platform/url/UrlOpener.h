#pragma once
// Opens a web address outside the game (the store page, the privacy policy). The app
// publishes one as a world service on the desktop; headless runs have none and the caller
// logs the address instead.

#include <string_view>

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Main thread. False (with a log line) when the address was not opened.
    virtual bool Open(std::string_view url) = 0;
};

}  // namespace platform
