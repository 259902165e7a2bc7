#include "MemoText.h"

#include "core/SafeFile.h"
#include "core/TextCodec.h"

#include <string_view>
#include <system_error>

namespace ui {

EMemoLimitError::EMemoLimitError()
    : core::Exception("文字列の大きさが ﾒﾓ の制限を越えました") {}

QString memoText(const std::filesystem::path& path, std::size_t limit) {
    // Refused before reading, so a huge file costs no memory.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > limit)
        throw EMemoLimitError();

    const core::FileBytes file = core::readWholeFile(path);
    if (file.size > limit)
        throw EMemoLimitError();

    std::string_view bytes(file.data.get(), file.size);
    bytes = bytes.substr(0, bytes.find('\0'));
    QString text = QString::fromStdString(core::decodeToUtf8(bytes, core::detectEncoding(bytes)));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace ui
