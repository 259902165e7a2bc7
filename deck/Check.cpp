#include "Check.h"

#include "Document.h"
#include "StoredLine.h"
#include "Substitute.h"
#include "core/Decimal.h"
#include "core/DeckLayout.h"
#include "core/LineList.h"
#include "core/TextCodec.h"

#include <algorithm>
#include <functional>

namespace deck {

namespace {

using core::kReplacementCharacter;
// A deck of a million bad lines is named by its first faults of each kind and a count of the
// rest, not by a million lines of report.
constexpr std::size_t kReportedPerKind = 100;

bool decodesCleanly(std::string_view line, core::TextEncoding encoding) {
    if (isMarkedUtf8(line))
        return core::encodeFromUtf8(line.substr(1), core::TextEncoding::Utf8).unencodable.empty();
    if (encoding == core::TextEncoding::Utf8)
        return core::encodeFromUtf8(line, encoding).unencodable.empty();
    for (const char byte : line) {
        if (static_cast<unsigned char>(byte) >= 0x80)
            return core::decodeToUtf8(line, encoding).find(kReplacementCharacter) ==
                   std::string::npos;
    }
    return true;
}

std::string quoted(std::string_view line, core::TextEncoding encoding) {
    constexpr std::size_t kShown = 40;
    return "「" + core::decodeToUtf8(line.substr(0, kShown), encoding) +
           (line.size() > kShown ? "…" : "") + "」";
}

class Report {
public:
    enum Kind { Header, CutShort, Undecodable, EmptyQuestion, Unencodable, KindCount };

    void add(Kind kind, std::int64_t line, std::optional<std::int32_t> row, std::string message) {
        if (counts_[kind]++ < kReportedPerKind)
            problems_.push_back({line, row, std::move(message)});
    }

    std::vector<Problem> take(std::int64_t lastLine) {
        static constexpr const char* kNames[] = {"", "", "読めないバイトのある行",
                                                 "問題が空のカード", "書けない文字のある行"};
        for (int kind = 0; kind < KindCount; ++kind) {
            if (counts_[kind] > kReportedPerKind)
                problems_.push_back({lastLine, std::nullopt,
                                     std::string("ほかにも") + kNames[kind] + "が " +
                                         std::to_string(counts_[kind] - kReportedPerKind) +
                                         " 件あります"});
        }
        std::stable_sort(problems_.begin(), problems_.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return std::move(problems_);
    }

private:
    std::vector<Problem> problems_;
    std::size_t counts_[KindCount] = {};
};

// The card of a file line (counted from 1) in a deck of lineCount lines as the editor holds it
// (a last card cut short filled up), or the last card where the line lies behind them; nullopt
// without a card.
std::optional<std::int32_t> lastCardUpTo(std::int64_t line, std::int32_t lineCount) {
    const std::int64_t cards = (std::max<std::int64_t>(lineCount, 3) + 2) / 3 - 1;
    const std::int64_t row = std::min((line - 1) / 3 - 1, cards - 1);
    if (row < 0)
        return std::nullopt;
    return static_cast<std::int32_t>(row);
}

using LineAt = std::function<std::string_view(std::int32_t)>;

void checkLines(Report& report, std::int32_t lineCount, const LineAt& lineAt,
                core::TextEncoding encoding) {
    if (lineCount < 3) {
        report.add(Report::Header, std::max(lineCount, 1), std::nullopt,
                   "見出しの 3 行（タイトル、未修数、文字サイズ）がそろっていません");
    }
    const std::int32_t cards = std::max(core::deck_layout::cardCount(lineCount), 0);
    if (lineCount > 1) {
        const std::string_view count = lineAt(1);
        if (!core::isPlainDecimal(count)) {
            report.add(Report::Header, 2, std::nullopt,
                       "未修数の行が数ではありません: " + quoted(count, encoding));
        } else if (const std::int32_t value = core::parseDecimal(count); value < 0) {
            report.add(Report::Header, 2, std::nullopt,
                       "未修数が負の数です: " + quoted(count, encoding));
        } else if (value > cards) {
            report.add(Report::Header, 2, std::nullopt,
                       "未修数 " + std::to_string(value) + " がカードの枚数 " +
                           std::to_string(cards) + " を超えています");
        }
    }
    if (lineCount > 2) {
        const std::string_view size = lineAt(2);
        const std::int32_t value = core::parseDecimal(size);
        if (!core::isPlainDecimal(size) || !core::deck_layout::isFontSize(value))
            report.add(Report::Header, 3, std::nullopt,
                       "文字サイズの行が " + core::deck_layout::fontSizeRangeText() +
                           " までの数ではありません: " + quoted(size, encoding));
    }
    if (const std::int64_t cardLineCount = lineCount; cardLineCount > 3 && cardLineCount % 3 != 0) {
        // The card the editor filled up with empty lines.
        report.add(Report::CutShort, cardLineCount,
                   static_cast<std::int32_t>(cardLineCount / 3 - 1),
                   "最後のカードが欠けています（" + std::to_string(cardLineCount % 3) +
                       " 行しかありません）");
    }
    for (std::int32_t line = 0; line < lineCount; ++line) {
        const std::string_view text = lineAt(line);
        const std::optional<std::int32_t> row =
            line >= 3 ? std::optional<std::int32_t>(core::deck_layout::cardOfLine(line))
                      : std::nullopt;
        if (isMarkedUtf8(text) && encoding == core::TextEncoding::ShiftJis) {
            const core::Encoded encoded = core::encodeFromUtf8(text.substr(1), encoding);
            report.add(Report::Unencodable, line + 1, row,
                       "「" + std::string(encoded.unencodable) + "」(" +
                           codePointText(encoded.unencodable) + ") は Shift-JIS で書けません");
        } else if (!decodesCleanly(text, encoding)) {
            report.add(Report::Undecodable, line + 1, row,
                       std::string("読めないバイトがあります（") +
                           std::string(encodingName(encoding)) + " として）");
        }
        if (line >= 3 && line % 3 == 0 && text.empty())
            report.add(Report::EmptyQuestion, line + 1, row, "問題が空です");
    }
}

} // namespace

std::vector<Problem> checkDeckBytes(std::string_view bytes) {
    Report report;
    std::string_view text = bytes;
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        text = bytes.substr(0, nul);
    const std::vector<core::LineSpan> spans = core::splitLines(text);
    const auto lineCount = static_cast<std::int32_t>(spans.size());
    const core::TextEncoding encoding = core::detectEncoding(text);
    const LineAt lineAt = [&](std::int32_t line) {
        const core::LineSpan& span = spans[static_cast<std::size_t>(line)];
        return text.substr(span.offset, span.length);
    };
    checkLines(report, lineCount, lineAt, encoding);
    if (nul != std::string_view::npos) {
        const std::int64_t line =
            lineCount + (text.empty() || text.back() == '\n' || text.back() == '\r' ? 1 : 0);
        report.add(Report::Header, line, lastCardUpTo(line, lineCount),
                   "NUL バイトがあります。ここから後は読み込まれません");
    }
    return report.take(lineCount);
}

std::vector<Problem> checkDocument(const Document& document) {
    Report report;
    const core::LineList& lines = document.lines();
    const LineAt lineAt = [&](std::int32_t line) { return lines.peek(line); };
    checkLines(report, lines.count(), lineAt, document.heldEncoding());
    if (const auto& asRead = document.countLineAsRead())
        report.add(Report::Header, 2, std::nullopt,
                   "未修数の行" + quoted(asRead->view(), document.heldEncoding()) + "を " +
                       std::to_string(document.unlearnedCount()) +
                       " として読みました。保存するとこの数に書き直します");
    if (const std::int32_t filled = document.linesFilledUp(); filled > 0 && lines.count() > 3)
        report.add(Report::CutShort, lines.count() - filled, document.cardCount() - 1,
                   "最後のカードが欠けていました（空の行を " + std::to_string(filled) +
                       " 行補いました。保存するとこのまま書きます）");
    if (document.nulIgnored()) {
        // The NUL stood on the last line read, or on a line of its own behind a line end.
        const std::string_view read = lines.readText();
        const std::int64_t line =
            std::int64_t{lines.count()} - document.linesFilledUp() +
            (read.empty() || read.back() == '\n' || read.back() == '\r' ? 1 : 0);
        report.add(Report::Header, line, lastCardUpTo(line, lines.count()),
                   "ファイルに NUL バイトがあり、そこから後は読み込まれていません。"
                   "上書きして保存すると消えます");
    }
    return report.take(lines.count());
}

} // namespace deck
