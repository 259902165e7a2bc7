#include "ScreenTextDecoding.h"

#include "core/TextCodec.h"

namespace ui {

QString screenString(const drill::ScreenText& text) {
    std::string utf8 = text.before;
    utf8 += core::shownText(text.bytes.view(), text.encoding, kShownBytes);
    utf8 += text.after;
    return QString::fromStdString(utf8);
}

} // namespace ui
