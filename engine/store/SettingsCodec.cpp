// The settings file format; see SettingsCodec.h for the layout.

#include "engine/store/SettingsCodec.h"

#include <zlib.h>

#include <cstring>

#include <fmt/core.h>

#include "engine/core/Assert.h"

namespace engine {

namespace {

// Converts between a settings map and its file image. Encoding sizes the buffer once from a
// precomputed total, writes header and entries through one advancing pointer, and leaves the
// checksum at zero until Seal computes it, so Encode must run before Seal. Decoding goes the other
// way: it settles the header, payload length and checksum first, then walks the entries through a
// bounds-checked reader and stops at the first error.
constexpr std::uint8_t kMagic[4] = {'S', 'R', 'S', 'T'};
constexpr std::size_t kPayloadSizeOffset = 8;
constexpr std::size_t kChecksumOffset = 12;

// Takes the pointer by reference and moves it past the four bytes, so consecutive calls lay fields
// end to end. Shifting bytes out keeps the file little-endian whatever the machine's own order.
void PutU32(std::uint8_t*& out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
    out[2] = static_cast<std::uint8_t>(v >> 16);
    out[3] = static_cast<std::uint8_t>(v >> 24);
    out += 4;
}

void PutBytes(std::uint8_t*& out, std::string_view bytes) {
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) {
        std::memcpy(out, bytes.data(), bytes.size());
    }
    out += bytes.size();
}

// Each byte is widened before its shift, since a plain byte would promote to signed int and a high
// top byte would shift into the sign. Bytes 01 02 00 00 give 1 + 2 * 256 = 513. The caller must
// know that four bytes are there.
std::uint32_t GetU32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // zlib takes a uInt length; the file cap keeps every payload far below it.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, bytes.data(), static_cast<uInt>(bytes.size()));
    return static_cast<std::uint32_t>(crc);
}

// Bounds-checked reading of the payload: every read says whether the bytes were there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool U8(std::uint8_t& v) {
        if (Remaining() < 1) {
            return false;
        }
        v = bytes_[pos_++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Remaining() < 4) {
            return false;
        }
        v = GetU32(bytes_.data() + pos_);
        pos_ += 4;
        return true;
    }
    // The view points into the image instead of copying, so it is good only while those bytes
    // live. A length from the file is compared with what remains, not added to the position, so a
    // huge one cannot wrap around.
    bool Bytes(std::size_t n, std::string_view& v) {
        if (Remaining() < n) {
            return false;
        }
        v = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    // Cannot underflow: pos_ moves only after a read has been found to fit, so it never passes the
    // end.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::size_t SettingsCodec::EntryBytes(std::size_t keyBytes, SettingsValueType type,
                                      std::size_t textBytes) {
    // A string carries a 4-byte length before its text; the other types are just 4 bytes. With a
    // 6-byte key, an Int takes 1 + 4 + 6 + 4 = 15 bytes and a 3-byte string 18.
    const std::size_t valueBytes = type == SettingsValueType::String ? 4 + textBytes : 4;
    return 1 + 4 + keyBytes + valueBytes;
}

// The sum must match the map exactly, because the buffer is sized from it and the writes
// themselves are not bounds-checked; the closing assert runs only after them.
void SettingsCodec::Encode(const SettingsMap& values, std::size_t entryBytes,
                           std::vector<std::uint8_t>& image) {
    const std::size_t total = kEmptyImageBytes + entryBytes;
    image.resize(total);
    std::uint8_t* out = image.data();
    std::memcpy(out, kMagic, sizeof kMagic);
    out += sizeof kMagic;
    PutU32(out, kVersion);
    // Counts the entry count field too: one 15-byte entry makes a 35-byte image with a payload of
    // 19.
    PutU32(out, static_cast<std::uint32_t>(total - kHeaderBytes));
    PutU32(out, 0);  // checksum, filled in by Seal
    PutU32(out, static_cast<std::uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        *out++ = static_cast<std::uint8_t>(value.type);
        PutU32(out, static_cast<std::uint32_t>(key.size()));
        PutBytes(out, key);
        if (value.type == SettingsValueType::String) {
            PutU32(out, static_cast<std::uint32_t>(value.text.size()));
            PutBytes(out, value.text);
        } else {
            PutU32(out, value.bits);
        }
    }
    SHATTER_ASSERT(out == image.data() + image.size(),
                   "entryBytes must be the sum of SettingsCodec::EntryBytes over the map");
}

void SettingsCodec::Seal(std::vector<std::uint8_t>& image) {
    SHATTER_ASSERT(image.size() >= kEmptyImageBytes, "Seal takes an image made by Encode");
    std::uint8_t* out = image.data() + kChecksumOffset;
    // Covers only the bytes after the header, so the checksum field is not part of its own input
    // and sealing twice gives the same image.
    PutU32(out, Crc32(std::span(image).subspan(kHeaderBytes)));
}

std::vector<std::uint8_t> SettingsCodec::SealedImage(const SettingsMap& values) {
    std::size_t entryBytes = 0;
    for (const auto& [key, value] : values) {
        entryBytes += EntryBytes(key, value);
    }
    std::vector<std::uint8_t> image;
    Encode(values, entryBytes, image);
    Seal(image);
    return image;
}

SettingsCodec::Decoded SettingsCodec::Decode(std::span<const std::uint8_t> image) {
    Decoded result;
    // Drops entries already read, so a failed decode returns an error and an empty map, never a
    // partial one.
    auto fail = [&result](std::string why) {
        result.values.clear();
        result.error = std::move(why);
        return std::move(result);
    };

    if (image.empty()) {
        return fail("empty");
    }
    if (image.size() > kMaxFileBytes) {
        return fail(fmt::format("too large: {} bytes", image.size()));
    }
    // Must come before the magic, version, size and checksum reads below, which index into the
    // header without checks of their own.
    if (image.size() < kHeaderBytes) {
        return fail("truncated header");
    }
    if (std::memcmp(image.data(), kMagic, sizeof kMagic) != 0) {
        return fail("not a settings file");
    }
    const std::uint32_t version = GetU32(image.data() + 4);
    if (version != kVersion) {
        return fail(fmt::format("unsupported version {}", version));
    }
    const std::uint32_t payloadBytes = GetU32(image.data() + kPayloadSizeOffset);
    const std::size_t present = image.size() - kHeaderBytes;
    if (payloadBytes > present) {
        return fail(fmt::format("truncated: {} of {} payload bytes", present, payloadBytes));
    }
    if (payloadBytes < present) {
        return fail("trailing bytes after the payload");
    }
    const auto payload = image.subspan(kHeaderBytes);
    if (Crc32(payload) != GetU32(image.data() + kChecksumOffset)) {
        return fail("bad checksum");
    }

    // The checksum matched, but the content is still checked as if hostile: a file can be
    // made by hand with a valid checksum.
    Reader in(payload);
    std::uint32_t count = 0;
    if (!in.U32(count)) {
        return fail("truncated entry count");
    }
    if (count > kMaxEntries) {
        return fail(fmt::format("too many entries: {}", count));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t tag = 0;
        std::uint32_t keyBytes = 0;
        std::string_view key;
        if (!in.U8(tag) || !in.U32(keyBytes)) {
            return fail(fmt::format("truncated entry {}", i));
        }
        // Checked before the cast below, and relies on String being the highest type value.
        if (tag > static_cast<std::uint8_t>(SettingsValueType::String)) {
            return fail(fmt::format("unknown value type {} in entry {}", tag, i));
        }
        if (keyBytes > kMaxKeyBytes) {
            return fail(fmt::format("key of {} bytes in entry {}", keyBytes, i));
        }
        if (!in.Bytes(keyBytes, key)) {
            return fail(fmt::format("truncated entry {}", i));
        }
        // Keys are written in ascending order; anything else (a duplicate included) is damage.
        if (!result.values.empty() && !(result.values.rbegin()->first < key)) {
            return fail(fmt::format("key out of order in entry {}", i));
        }

        SettingsValue value;
        value.type = static_cast<SettingsValueType>(tag);
        // These four bytes are the number itself for Int and Float, but the text length for
        // String.
        if (!in.U32(value.bits)) {
            return fail(fmt::format("truncated entry {}", i));
        }
        if (value.type == SettingsValueType::String) {
            std::string_view text;
            if (value.bits > kMaxStringBytes) {
                return fail(fmt::format("string of {} bytes in entry {}", value.bits, i));
            }
            if (!in.Bytes(value.bits, text)) {
                return fail(fmt::format("truncated entry {}", i));
            }
            value.text.assign(text);
            // The length was only borrowed from this field; strings keep zero here, as
            // SettingsStore::SetString stores them.
            value.bits = 0;
        }
        // Ascending keys always belong at the end, so the hint spares a tree search for each
        // entry. The key and text are copied here and above, so the result does not depend on the
        // image.
        result.values.emplace_hint(result.values.end(), key, std::move(value));
    }
    // Catches a count lower than the entries present, which would otherwise drop the rest
    // silently.
    if (in.Remaining() != 0) {
        return fail("trailing bytes after the last entry");
    }
    return result;
}

}  // namespace engine
