#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace imports {

// The value of the first varint field numbered `field` of a protocol buffer message, read
// without its schema: the few numbers taken from another program's messages (a package's
// format version, a note type's kind) need no more. Nothing for a field that is absent or a
// message that is broken.
inline std::optional<std::uint64_t> varintField(std::string_view message, std::uint32_t field) {
    std::size_t at = 0;
    const auto varint = [&]() -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && at < message.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(message[at++]);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        return std::nullopt;
    };
    while (at < message.size()) {
        const auto key = varint();
        if (!key)
            return std::nullopt;
        const auto wireType = static_cast<std::uint32_t>(*key & 7);
        const std::uint64_t number = *key >> 3;
        std::uint64_t skip = 0;
        switch (wireType) {
        case 0: {
            const auto value = varint();
            if (!value)
                return std::nullopt;
            if (number == field)
                return value;
            continue;
        }
        case 1:
            skip = 8;
            break;
        case 2: {
            const auto length = varint();
            if (!length)
                return std::nullopt;
            skip = *length;
            break;
        }
        case 5:
            skip = 4;
            break;
        default:
            return std::nullopt;
        }
        if (skip > message.size() - at)
            return std::nullopt;
        at += static_cast<std::size_t>(skip);
    }
    return std::nullopt;
}

} // namespace imports
