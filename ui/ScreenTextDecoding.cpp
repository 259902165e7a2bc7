/*
 * Builds one QString from a drill text, whose before and after must already be UTF-8.
 */
#include "ScreenTextDecoding.h"

#include "core/TextCodec.h"

namespace ui {

QString screenString(const drill::ScreenText& text) {
    std::string utf8 = text.before;
    utf8 += core::decodeToUtf8(text.bytes.view(), text.encoding);
    utf8 += text.after;
    return QString::fromStdString(utf8);
}

} // namespace ui
