#include "Errors.h"

#include "Decimal.h"
#include "TextCodec.h"

namespace core {

std::string displayPath(const std::filesystem::path& path) {
    // Names are bytes; most are UTF-8, some come from Windows archives in Shift-JIS. Either way
    // the text shown is valid UTF-8, the same in every window and in the deck tool.
    const std::string& bytes = path.native();
    if (isValidUtf8(bytes))
        return bytes;
    return decodeToUtf8(bytes, TextEncoding::ShiftJis);
}

EStringListError::EStringListError(std::int32_t index)
    : Exception("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (" + formatDecimal(index) + ")") {}

EFOpenError::EFOpenError(const std::filesystem::path& path)
    : Exception("ﾌｧｲﾙ " + displayPath(path) + " は開けません") {}

EFCreateError::EFCreateError(const std::filesystem::path& path)
    : Exception("ﾌｧｲﾙ " + displayPath(path) + " を作成できません") {}

EWriteError::EWriteError()
    : Exception("ｽﾄﾘｰﾑへの書き込みｴﾗｰ") {}

EReadError::EReadError()
    : Exception("ｽﾄﾘｰﾑの読み込みｴﾗｰ") {}

ELineLimitError::ELineLimitError(std::int32_t limit)
    : Exception("ﾘｽﾄの行数が上限 (" + formatDecimal(limit) + ") を超えています") {}

EUnwritableLineError::EUnwritableLineError(std::int32_t index)
    : Exception(formatDecimal(index + 1) +
                " 行目に、このデッキの文字コードでは書けない文字があります（デッキ編集で入力した"
                "文字です）。デッキ編集の「保存」で、その文字を直すか UTF-8 で保存してください。"
                "ファイルは元のままです。") {}

} // namespace core
