#include "DeckFile.h"

#include "core/Decimal.h"
#include "core/DeckLayout.h"

namespace app {

namespace layout = core::deck_layout;

NotADeckError::NotADeckError(const std::filesystem::path& path, const std::string& why)
    : core::Exception("ﾌｧｲﾙ " + core::displayPath(path) + " はデッキとして読めません（" + why +
                      "）") {}

std::optional<std::string> whyNotADeck(const core::LineList& lines, bool hasNul) {
    if (hasNul)
        return "NUL バイトがあります";
    if (lines.count() < layout::kHeaderLines)
        return "見出しの 3 行がそろっていません";
    if ((lines.count() - layout::kHeaderLines) % layout::kLinesPerCard != 0)
        return "最後のカードが途中で切れています";
    const std::string_view count = lines.peek(layout::kCountLine);
    if (!core::isPlainDecimal(count) || core::parseDecimal(count) < 0 ||
        core::parseDecimal(count) > layout::cardCount(lines.count()))
        return "未修数の行がカードの数に合う数ではありません";
    if (!core::isPlainDecimal(lines.peek(layout::kFontSizeLine)))
        return "文字サイズの行が数ではありません";
    return std::nullopt;
}

DeckFile readDeckFile(const std::filesystem::path& path) {
    DeckFile deck;
    deck.lines.load(path);
    // The lines end at the first NUL; a file longer than what they were read from holds one.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const bool hasNul = !error && size != deck.lines.readText().size();
    if (const auto why = whyNotADeck(deck.lines, hasNul))
        throw NotADeckError(path, *why);
    deck.encoding = core::detectEncoding(deck.lines.readText());
    return deck;
}

} // namespace app
