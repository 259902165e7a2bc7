#include "SaveName.h"

#include "core/TextCodec.h"

#include <string>

namespace deck {
namespace {

// NAME_MAX is 255 bytes; the rest is room for ".dat" and a copy's suffix.
constexpr std::size_t kMaxNameBytes = 200;

bool refusedInNames(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::filesystem::path proposedDeckPath(std::string_view titleUtf8,
                                       const std::filesystem::path& folder) {
    std::string name;
    for (const char byte : titleUtf8)
        name += refusedInNames(static_cast<unsigned char>(byte)) ? '_' : byte;
    const auto trimmed = [](char byte) { return byte == ' ' || byte == '.'; };
    while (!name.empty() && trimmed(name.back()))
        name.pop_back();
    std::size_t first = 0;
    while (first < name.size() && trimmed(name[first]))
        ++first;
    name.erase(0, first);
    name =
        std::string(core::prefixOfWholeCharacters(name, core::TextEncoding::Utf8, kMaxNameBytes));
    if (name.empty())
        name = "無題";
    return folder / (name + ".dat");
}

} // namespace deck
