#include "ScreenTextDecoding.h"

#include "core/TextCodec.h"

namespace ui {

QString screenString(const drill::ScreenText& text, const drill::CardView& view) {
    const core::TextEncoding encoding =
        text.source == drill::TextSource::UserFile ? view.userFileEncoding : view.deckEncoding;
    std::string utf8 = text.before;
    utf8 += core::decodeToUtf8(text.bytes.view(), encoding);
    utf8 += text.after;
    return QString::fromStdString(utf8);
}

} // namespace ui
