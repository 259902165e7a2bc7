#include "SyntheticDeck.h"

#include <cstddef>
#include <random>

namespace bench {

std::string syntheticDeck(int cards, std::string_view marker, int markerSpacing) {
    std::mt19937 random(1234);
    std::string text;
    text.reserve(static_cast<std::size_t>(cards) * 104 + 64);
    text += "\x89\x70\x8C\xEA\x8D\x5C\x95\xB6\r\n" + std::to_string(cards) + "\r\n12\r\n";
    const auto append = [&](std::size_t length, char first, char last) {
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(first + static_cast<char>(random() % (last - first + 1)));
    };
    for (int card = 0; card < cards; ++card) {
        const std::size_t pairs = 10 + random() % 8;
        for (std::size_t i = 0; i < pairs; ++i) {
            text += '\x83';
            text += static_cast<char>(0x40 + random() % 0x36);
        }
        text += "\r\n";
        append(30 + random() % 20, 'a', 'z');
        if (!marker.empty() && card % markerSpacing == markerSpacing - 1)
            text += marker;
        text += "\r\n";
        append(14 + random() % 12, 'A', 'Z');
        text += "\r\n";
    }
    return text;
}

} // namespace bench
