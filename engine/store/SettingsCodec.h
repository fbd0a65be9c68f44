#pragma once
// The settings file format: encodes a SettingsMap into a self-checking byte image and reads
// one back without trusting a single byte of it. Stateless; used by SettingsStore and its writer.
//
// Image layout, all integers little-endian:
//   header  : magic "SRST" | u32 version | u32 payload bytes | u32 CRC-32 of the payload
//   payload : u32 entry count, then per entry in ascending byte order of key:
//             u8 type | u32 key bytes | key | Int: i32 | Float: u32 bit pattern | String: u32
//             bytes, bytes

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingsValue.h"

namespace engine {

class SettingsCodec {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 16;
    /// Header plus the entry count: the image of an empty store.
    static constexpr std::size_t kEmptyImageBytes = kHeaderBytes + 4;

    /// Limits a file must keep to be read, so a hostile file cannot make the game allocate
    /// without bound. The store refuses values that would break them.
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
    static constexpr std::size_t kMaxEntries = 100'000;
    static constexpr std::size_t kMaxKeyBytes = std::size_t{64} << 10;
    static constexpr std::size_t kMaxStringBytes = std::size_t{1} << 20;

    /// Payload bytes one entry takes (type tag, key, value); `textBytes` counts for strings only.
    static std::size_t EntryBytes(std::size_t keyBytes, SettingsValueType type,
                                  std::size_t textBytes);
    static std::size_t EntryBytes(std::string_view key, const SettingsValue& value) {
        return EntryBytes(key.size(), value.type, value.text.size());
    }

    /// Writes the image of `values` into `image`, reusing its capacity. `entryBytes` is the sum
    /// of EntryBytes over all entries (the store keeps it up to date, which spares a pass). The
    /// checksum is left blank: Seal fills it in, off the main thread.
    static void Encode(const SettingsMap& values, std::size_t entryBytes,
                       std::vector<std::uint8_t>& image);

    /// Fills in the checksum of an image made by Encode.
    static void Seal(std::vector<std::uint8_t>& image);

    /// The whole, sealed file image of `values` in one call (tools, tests and fuzzers; the
    /// store itself encodes on the main thread and seals on the writer).
    static std::vector<std::uint8_t> SealedImage(const SettingsMap& values);

    struct Decoded {
        SettingsMap values;
        /// Empty when the image is good; else what is wrong with it, for the log line.
        std::string error;
    };

    /// Reads an image. Any bytes are safe: a damaged or hostile image yields an error, never a
    /// crash, and memory stays bounded by the limits above whatever the length fields claim.
    static Decoded Decode(std::span<const std::uint8_t> image);
};

}  // namespace engine
