#include "StoredLine.h"

namespace deck {

core::Text storedLine(std::string_view textUtf8, core::TextEncoding encoding) {
    core::Encoded encoded = core::encodeFromUtf8(textUtf8, encoding);
    if (encoded.unencodable.empty())
        return core::Text(std::move(encoded.bytes));
    std::string marked(1, kUtf8Mark);
    marked += textUtf8;
    return core::Text(std::move(marked));
}

std::string screenText(std::string_view stored, core::TextEncoding encoding) {
    if (isMarkedUtf8(stored))
        return core::decodeToUtf8(stored.substr(1), core::TextEncoding::Utf8);
    return core::decodeToUtf8(stored, encoding);
}

SingleLine replaceLineBreaks(std::string_view textUtf8) {
    SingleLine single;
    single.text.reserve(textUtf8.size());
    for (std::size_t i = 0; i < textUtf8.size(); ++i) {
        const char byte = textUtf8[i];
        if (byte != '\r' && byte != '\n' && byte != '\0') {
            single.text += byte;
            continue;
        }
        single.lineBreaksReplaced = true;
        single.text += ' ';
        if (byte == '\r' && i + 1 < textUtf8.size() && textUtf8[i + 1] == '\n')
            ++i;
    }
    return single;
}

} // namespace deck
