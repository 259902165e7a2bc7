#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace ui {

// A drawing written as XPM text with one character a pixel and colours given as "#RRGGBB" or
// "None", decoded while the program is compiled into 32-bit ARGB pixels, row by row. At run time
// Qt's own XPM reader took 0.1 million instructions a drawing (0.43 million for the five the
// start-up shows); these pixels are only copied.
template <int Width, int Height> struct XpmDrawing {
    std::array<std::uint32_t, std::size_t(Width) * std::size_t(Height)> pixels{};
};

namespace xpm {

// Reading past the end of a number or a line is a fault in the drawing and stops the compiler.
constexpr int number(std::string_view text, std::size_t& at) {
    while (text.at(at) == ' ')
        ++at;
    int value = 0;
    for (; at < text.size() && text[at] != ' '; ++at) {
        if (text[at] < '0' || text[at] > '9')
            throw "an XPM header holds a character that is no digit";
        value = value * 10 + (text[at] - '0');
    }
    return value;
}

struct Header {
    int width, height, colours;
};

constexpr Header header(const char* firstLine) {
    const std::string_view text(firstLine);
    std::size_t at = 0;
    Header read{number(text, at), number(text, at), number(text, at)};
    if (number(text, at) != 1)
        throw "only drawings with one character a pixel are read";
    return read;
}

constexpr int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    throw "an XPM colour holds a character that is no hexadecimal digit";
}

// A colour line such as "r c #FF0000" or "  c None".
constexpr std::uint32_t colour(std::string_view line) {
    const std::string_view value = line.substr(4);
    if (line.substr(1, 3) != " c " || (value != "None" && value.size() != 7))
        throw "only colours given as c #RRGGBB or c None are read";
    if (value == "None")
        return 0;
    std::uint32_t rgb = 0;
    for (char digit : value.substr(1))
        rgb = rgb * 16 + std::uint32_t(hexDigit(digit));
    return 0xFF000000u | rgb;
}

} // namespace xpm

// Text is the drawing's XPM array, e.g. decodeXpm<door>().
template <const auto& Text> consteval auto decodeXpm() {
    constexpr int kHeaderLines = 1;
    constexpr xpm::Header header = xpm::header(Text[0]);
    if (std::size(Text) != std::size_t(kHeaderLines + header.colours + header.height))
        throw "the drawing has not as many lines as its header says";
    std::array<std::uint32_t, 128> palette{};
    std::array<bool, 128> defined{};
    for (int entry = 0; entry < header.colours; ++entry) {
        const std::string_view line(Text[kHeaderLines + entry]);
        const auto key = std::size_t(static_cast<unsigned char>(line.at(0)));
        palette.at(key) = xpm::colour(line);
        defined.at(key) = true;
    }
    XpmDrawing<header.width, header.height> drawing;
    for (int row = 0; row < header.height; ++row) {
        const std::string_view line(Text[kHeaderLines + header.colours + row]);
        if (line.size() != std::size_t(header.width))
            throw "a row of the drawing is not as wide as its header says";
        for (int column = 0; column < header.width; ++column) {
            const auto key = std::size_t(static_cast<unsigned char>(line[std::size_t(column)]));
            if (!defined.at(key))
                throw "a pixel of the drawing has a character its colours do not name";
            drawing.pixels[std::size_t(row * header.width + column)] = palette[key];
        }
    }
    return drawing;
}

} // namespace ui
