/*
 * Checks an address by prefix, length and characters, then passes it to SDL and logs the outcome.
 */
#include "platform/url/SdlUrlOpener.h"

#include <string>

#include <SDL.h>

#include "engine/core/Log.h"

namespace platform {

bool SdlUrlOpener::IsWebAddress(std::string_view url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    if (!web || url.size() > 2048) {
        return false;
    }
    for (char c : url) {
        // The cast makes bytes above 0x7f compare as large values even where char is signed, so
        // UTF-8 text passes while spaces and control characters are refused.
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
            return false;
        }
    }
    return true;
}

bool SdlUrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        engine::Log::ErrorF("open URL: \"{}\" is not an http(s) address; not opened", url);
        return false;
    }
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::Log::ErrorF("open URL: {} could not be opened: {}", address, SDL_GetError());
        return false;
    }
    engine::Log::InfoF("open URL: {}", address);
    return true;
}

}  // namespace platform
