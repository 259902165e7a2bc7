#include "ScreenTextDecoding.h"

#include "core/TextCodec.h"

namespace ui {

QString screenString(const drill::ScreenText& text) {
    const std::string_view bytes = text.bytes.view();
    const std::string_view shown = core::prefixOfWholeCharacters(bytes, text.encoding, kShownBytes);
    std::string utf8 = text.before;
    utf8 += core::decodeToUtf8(shown, text.encoding);
    if (shown.size() < bytes.size())
        utf8 += "…（以下省略）";
    utf8 += text.after;
    return QString::fromStdString(utf8);
}

} // namespace ui
