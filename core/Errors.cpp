#include "Errors.h"

#include "Decimal.h"

namespace core {

std::string displayPath(const std::filesystem::path& path) {
    return path.string();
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

} // namespace core
