#pragma once
// Opens web addresses with the desktop's browser through SDL. Only http and https
// addresses are opened: the addresses come from content files. Owned by the app.

#include "platform/url/UrlOpener.h"

namespace platform {

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(std::string_view url) override;

    /// True for an http:// or https:// address without spaces or control characters.
    static bool IsWebAddress(std::string_view url);
};

}  // namespace platform
