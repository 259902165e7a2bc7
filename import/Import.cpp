#include "Import.h"

#include "CharacterLook.h"
#include "CsvReader.h"
#include "Html.h"
#include "ImportEncoding.h"
#include "ImportHeaders.h"
#include "ImportNoteList.h"
#include "ImportedLines.h"
#include "TableScanner.h"

#include <algorithm>
#include <optional>

namespace imports {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

void refuseEmptyOrUtf16(std::string_view bytes) {
    if (bytes.empty())
        throw ImportError("ファイルが空です");
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        throw ImportError(
            "UTF-16 のファイルは読めません。UTF-8 か Shift-JIS で保存し直してください");
}

// A file with a NUL byte is no text, whatever else is wrong with it.
void refuseNul(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos) {
        const std::string_view before = bytes.substr(0, nul);
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        throw ImportError("テキストのファイルではありません（" + std::to_string(line) +
                          " 行目に NUL バイトがあります）");
    }
}

// What became of the rows that made no card, to say why a source gave none.
struct RowsWithoutCards {
    bool header = false;
    std::size_t oneColumn = 0;
    bool semicolon = false;
    // Rows of two columns or more.
    std::size_t separated = 0;

    std::string reason() const {
        if (separated == 0 && header)
            return "1 行目を列の名前（見出し）として飛ばしたので、カードにする行がありません。"
                   "その行もカードにするなら、見出しなしとして取り込んでください"
                   "（pelnaro-deck では --no-header）";
        if (separated == 0 && oneColumn == 0)
            return "カードにする行がありません";
        if (separated == 0 && semicolon)
            return "セミコロン（;"
                   "）区切りの表は読めません。タブかカンマ区切りで保存し直してください";
        if (separated == 0)
            return "どの行も列が 1 つしかありません（問題と解答の 2 列が要ります）";
        return "問題の書かれた行がありません（どの行も 1 列目が空です）";
    }
};

// Lines for a text of rows of about the length of its first rows, three a row, with a little
// room to spare, so the table is sized once.
std::size_t expectedLines(std::string_view text) {
    constexpr std::size_t kSample = 64 * 1024;
    const std::string_view sample = text.substr(0, kSample);
    const auto rows = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n'));
    if (rows == 0 || sample.size() == text.size())
        return 3 * rows + 64;
    const double rowsPerByte = static_cast<double>(rows) / static_cast<double>(sample.size());
    return static_cast<std::size_t>(3 * rowsPerByte * static_cast<double>(text.size()) * 1.0625) +
           64;
}

bool allEmpty(const std::string_view* fields, std::size_t count) {
    return std::all_of(fields, fields + count,
                       [](std::string_view field) { return field.empty(); });
}

// A '#' line without a colon is a comment wherever it stands, and a "tags:" line (which some
// programs write above their rows) names no card either; neither is a row of one column.
bool isCommentOrTags(std::string_view field) {
    if (field.starts_with('#'))
        return field.find(':') == std::string_view::npos;
    if (field.size() < 5)
        return false;
    std::string start(field.substr(0, 5));
    for (char& byte : start)
        byte = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    return start == "tags:";
}

constexpr const char* kBlankRow = "空の行です";
constexpr const char* kCommentRow = "コメントかタグの行です（カードにしません）";
constexpr const char* kNoQuestion = "問題が空です";
constexpr const char* kColumnNames = "見出しの行です（カードにしません）";

} // namespace

ImportPreview ImportPreview::parse(std::string_view bytes, ImportOptions options) {
    std::shared_ptr<char[]> copy(new char[std::max<std::size_t>(bytes.size(), 1)]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return parse(core::FileBytes{std::move(copy), bytes.size()}, options);
}

ImportPreview ImportPreview::parse(core::FileBytes source, ImportOptions options,
                                   LookAside* started) {
    const std::string_view bytes(source.data.get(), source.size);
    refuseEmptyOrUtf16(bytes);
    try {
        return parseText(source, options, started);
    } catch (const ImportError&) {
        refuseNul(bytes);
        throw;
    }
}

ImportPreview ImportPreview::parseText(core::FileBytes source, ImportOptions options,
                                       LookAside* started, const SourceCharacters* known) {
    const std::string_view bytes(source.data.get(), source.size);
    ImportPreview preview;
    preview.source_ = source;
    std::string_view text = bytes;
    const bool markedUtf8 = text.starts_with(kUtf8Bom);
    if (markedUtf8)
        text.remove_prefix(kUtf8Bom.size());
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw ImportError("ファイルが空です");
    std::string_view body = text;
    const Headers headers = readHeaders(body);
    // A deck this program exported as UTF-8 goes back to UTF-8, whatever Shift-JIS would hold.
    const bool lookForShiftJis = headers.deckEncoding != core::TextEncoding::Utf8;
    // The characters of a large source (whether each byte decodes, and for UTF-8 whether
    // Shift-JIS holds each one) are looked at on another core while this one finds the fields,
    // and by this one too once it has; a read can start the other core's look before it ends.
    // The rows read meanwhile are taken on the likely guess that every byte decodes; a source
    // where one does not is read again with its characters known; importSource() starts the look
    // during the read. An 89 MB Shift-JIS table imports in about 50 ms instead of 107 ms.
    std::optional<SourceCharacters> characters;
    std::optional<LookAside> ownLook;
    CharacterLook* look = nullptr;
    if (known != nullptr) {
        characters = *known;
    } else if (started != nullptr && started->look().text().data() == text.data() &&
               started->look().text().size() == text.size()) {
        look = &started->look();
    } else if (text.size() < LookAside::kWorthItFrom) {
        characters = scanCharacters(text, markedUtf8, lookForShiftJis);
    } else {
        ownLook.emplace(source.data, source.size);
        ownLook->look().makeAvailable(source.size);
        look = &ownLook->look();
    }
    const bool guessing = !characters;
    const auto sourceCharacters = [&]() -> const SourceCharacters& {
        if (!characters) {
            characters = look->finish();
            // The look asks after Shift-JIS in every source; an answer not asked for is none.
            if (!lookForShiftJis)
                characters->firstNotInShiftJis = {};
        }
        return *characters;
    };
    const auto guessedWrong = [&] {
        return guessing && sourceCharacters().firstUndecodable != std::string_view::npos;
    };
    text = body;
    // Bytes that do not decode are looked for field by field only in a source that has some:
    // those of a column or a row that makes no card do not keep it out.
    const bool checkFields = characters && characters->firstUndecodable != std::string_view::npos;
    // The first character a character reference names that Shift-JIS has no code for.
    std::string referenceNotInShiftJis;
    const auto refuseUndecodable = [&](std::int64_t line, std::size_t column) {
        throw ImportError(
            std::to_string(line) + " 行目の " + std::to_string(column + 1) + " 列目に、" +
            std::string(core::encodingName(sourceCharacters().encoding)) +
            " として読めないバイトがあります（UTF-8 か Shift-JIS で保存し直してください）");
    };

    char separatorByte = headers.separator.value_or(detectSeparator(text));
    if (options.separator != Separator::Detect)
        separatorByte = options.separator == Separator::Tab ? '\t' : ',';
    preview.separator_ = separatorByte == '\t' ? Separator::Tab : Separator::Comma;
    if (checkFields && !decodesCleanly(headers.deckName, characters->encoding))
        throw ImportError(
            "#deck: の値に、" + std::string(core::encodingName(characters->encoding)) +
            " として読めないバイトがあります（UTF-8 か Shift-JIS で保存し直してください）");
    preview.unlearnedCount_ = headers.unlearnedCount;
    preview.fontSize_ = headers.fontSize;

    const auto textOffset = static_cast<std::size_t>(text.data() - bytes.data());
    // The NUL check of every byte is done on the way, in the scan that finds the fields.
    if (bytes.substr(0, textOffset).find('\0') != std::string_view::npos)
        refuseNul(bytes);
    ImportedLines out(source.data, source.size, expectedLines(text));
    for (int line = 0; line < kRoomInFront; ++line)
        out.addEmpty();
    ImportNoteList notes("行");
    RowsWithoutCards withoutCards;
    // Names read the same in either encoding need not wait for the source's to be known.
    const auto columnNames = [&](const std::vector<std::string_view>& fields) {
        if (characters)
            return looksLikeColumnNames(fields, headers, separatorByte, characters->encoding);
        const bool asUtf8 =
            looksLikeColumnNames(fields, headers, separatorByte, core::TextEncoding::Utf8);
        if (asUtf8 ==
            looksLikeColumnNames(fields, headers, separatorByte, core::TextEncoding::ShiftJis))
            return asUtf8;
        return looksLikeColumnNames(fields, headers, separatorByte, sourceCharacters().encoding);
    };
    // The first row of two columns or more may name the columns.
    bool firstRowRead = false;
    const auto namesColumns = [&](const std::vector<std::string_view>& fields) {
        firstRowRead = true;
        // This program's export (which names the deck's encoding) writes no column names.
        if (options.headerRow == HeaderRow::Detect)
            preview.firstRowIsHeader_ = !headers.deckEncoding && columnNames(fields);
        else
            preview.firstRowIsHeader_ = options.headerRow == HeaderRow::Yes;
        withoutCards.header = preview.firstRowIsHeader_;
        return preview.firstRowIsHeader_;
    };
    CsvReader reader(text, separatorByte, headers.lineCount + 1);
    // A plain row has two or three columns: a column skipped past them (the tags column this
    // program's export names) leaves it plain.
    const bool plainRowsPossible =
        (headers.skippedColumns.empty() || headers.skippedColumns.front() >= 3) &&
        !reader.carriageReturnEndsRows() && !checkFields;
    // A NUL is no part of a plain row: it is looked for on the way, not in a pass of its own.
    TableScanner scanner(text, separatorByte);
    PlainRow plain;
    CsvRow row;
    std::vector<std::size_t> kept;
    std::vector<std::string_view> firstFields;
    std::string_view fields[3];
    std::string asText[3];
    std::size_t at = 0;
    std::int64_t line = headers.lineCount + 1;
    std::int64_t lastLine = 0;
    try {
        while (at < text.size()) {
            if (plainRowsPossible && scanner.plainRow(at, plain)) {
                const std::int64_t rowLine = line++;
                const std::size_t rowStart = at;
                lastLine = rowLine;
                at = plain.next;
                std::size_t fieldStart = rowStart;
                for (std::size_t field = 0; field < plain.fieldCount; ++field) {
                    fields[field] = text.substr(fieldStart, plain.fieldEnds[field] - fieldStart);
                    fieldStart = plain.fieldEnds[field] + 1;
                }
                if (!firstRowRead) [[unlikely]] {
                    if (namesColumns({fields, fields + plain.fieldCount})) {
                        notes.add(rowLine, ImportNote::Kind::Skipped, kColumnNames);
                        continue;
                    }
                }
                if (fields[0].empty()) [[unlikely]] {
                    ++withoutCards.separated;
                    notes.add(rowLine, ImportNote::Kind::Skipped,
                              allEmpty(fields, plain.fieldCount) ? kBlankRow : kNoQuestion);
                    continue;
                }
                for (std::size_t field = 0; field < plain.fieldCount; ++field)
                    out.addSourceField(
                        textOffset + static_cast<std::size_t>(fields[field].data() - text.data()),
                        fields[field].size());
                // An explanation the row lacks stands where the row ends, so the lines keep the
                // order of their places in the source, which a find relies on to pass them fast.
                if (plain.fieldCount == 2)
                    out.addSourceField(textOffset + plain.fieldEnds[1], 0);
                continue;
            }
            reader.resumeAt(at, line);
            reader.next(row);
            if (text.substr(at, reader.position() - at).find('\0') != std::string_view::npos)
                refuseNul(bytes);
            at = reader.position();
            line = reader.line();
            lastLine = row.line;
            kept.clear();
            for (std::size_t column = 0; column < row.fieldCount; ++column) {
                if (!std::binary_search(headers.skippedColumns.begin(),
                                        headers.skippedColumns.end(), column))
                    kept.push_back(column);
            }
            if (row.fieldCount == 1 && row.fields[0].empty()) {
                notes.add(row.line, ImportNote::Kind::Skipped, kBlankRow);
                continue;
            }
            if (kept.size() < 2 && row.fieldCount == 1 && isCommentOrTags(row.fields[0])) {
                notes.add(row.line, ImportNote::Kind::Skipped, kCommentRow);
                continue;
            }
            if (kept.size() < 2) {
                ++withoutCards.oneColumn;
                withoutCards.semicolon =
                    withoutCards.semicolon ||
                    (!kept.empty() && row.fields[kept[0]].find(';') != std::string_view::npos);
                notes.add(row.line, ImportNote::Kind::Skipped,
                          "列が 1 つしかありません（問題と解答の 2 列が要ります）");
                continue;
            }
            if (!firstRowRead) {
                firstFields.assign(row.fields.begin(),
                                   row.fields.begin() +
                                       static_cast<std::ptrdiff_t>(row.fieldCount));
                if (namesColumns(firstFields)) {
                    notes.add(row.line, ImportNote::Kind::Skipped, kColumnNames);
                    continue;
                }
            }
            std::vector<std::string> mended;
            if (kept.size() > 3 || row.droppedText) {
                const bool extraText =
                    row.droppedText ||
                    std::any_of(kept.begin() + 3, kept.end(),
                                [&](std::size_t c) { return !row.fields[c].empty(); });
                if (extraText)
                    mended.push_back(std::to_string(row.totalFieldCount) +
                                     " 列のうち 4 列目から後を捨てました");
                kept.resize(3);
            }
            if (row.lineBreaksReplaced)
                mended.push_back("セルの中の改行を空白にしました");
            if (row.strayCarriageReturn)
                mended.push_back("行の途中の CR を空白にしました");
            if (row.textAfterClosingQuote)
                mended.push_back("閉じた引用符の後ろの文字をそのまま取り込みました");
            if (row.quoteReadAsText)
                mended.push_back("引用符で始まるセルを、引用符ごと文字として取り込みました");
            bool htmlChanged = false;
            for (std::size_t index = 0; index < kept.size(); ++index) {
                const std::size_t column = kept[index];
                const std::string_view field = row.fields[column];
                if (checkFields && !decodesCleanly(field, characters->encoding))
                    refuseUndecodable(row.line, column);
                // Only a field with a '<' or '&' can hold markup; the others are taken as they
                // stand.
                const bool html = row.mayHoldMarkup[column] &&
                                  (headers.html == HtmlMode::On ||
                                   (headers.html == HtmlMode::Detect && looksLikeHtml(field)));
                asText[index] =
                    html ? htmlToText(field, sourceCharacters().encoding) : std::string();
                const bool changed = html && asText[index] != field;
                htmlChanged = htmlChanged || changed;
                fields[index] = changed ? std::string_view(asText[index]) : field;
                // A reference may name a character the source itself does not hold.
                if (changed && sourceCharacters().encoding == core::TextEncoding::Utf8 &&
                    referenceNotInShiftJis.empty())
                    referenceNotInShiftJis = firstNotInShiftJis(asText[index]);
            }
            ++withoutCards.separated;
            if (fields[0].empty()) {
                notes.add(row.line, ImportNote::Kind::Skipped,
                          allEmpty(fields, kept.size()) ? kBlankRow : kNoQuestion);
                continue;
            }
            for (std::size_t index = 0; index < kept.size(); ++index)
                out.addField(fields[index]);
            if (htmlChanged)
                mended.push_back("HTML のタグと文字参照を文字にしました");
            if (kept.size() == 2)
                out.addEmpty();
            for (std::string& message : mended)
                notes.add(row.line, ImportNote::Kind::Changed, std::move(message));
        }
        if (out.lineCount() == kRoomInFront)
            throw ImportError(withoutCards.reason());
    } catch (const ImportError&) {
        // A row read on the guess may have failed for it.
        if (guessedWrong())
            return parseText(source, options, nullptr, &sourceCharacters());
        throw;
    }
    if (guessedWrong())
        return parseText(source, options, nullptr, &sourceCharacters());
    preview.notes_ = notes.take(lastLine);
    preview.lines_ = out.take();
    const SourceCharacters& found = sourceCharacters();
    preview.encoding_ = found.encoding;
    preview.deckName_ = core::decodeToUtf8(headers.deckName, found.encoding);
    // The source's own first character comes before any a character reference named.
    std::string notInShiftJis = found.firstNotInShiftJis.empty()
                                    ? std::move(referenceNotInShiftJis)
                                    : std::string(found.firstNotInShiftJis);
    const bool fitsShiftJis = notInShiftJis.empty();
    if (headers.deckEncoding &&
        (fitsShiftJis || *headers.deckEncoding == core::TextEncoding::Utf8)) {
        preview.deckEncoding_ = *headers.deckEncoding;
        preview.deckEncodingExported_ = true;
    } else {
        preview.deckEncoding_ =
            fitsShiftJis ? core::TextEncoding::ShiftJis : core::TextEncoding::Utf8;
    }
    preview.notInShiftJis_ = std::move(notInShiftJis);
    return preview;
}

std::string ImportPreview::deckEncodingSummary() const {
    if (noteTable_ && deckEncoding_ == core::TextEncoding::ShiftJis)
        return "どの文字も ASCII なので、Shift-JIS のデッキにします（UTF-8 と同じバイトです）";
    if (noteTable_)
        return "ノートの文字をそのまま持てる UTF-8 のデッキにします";
    if (deckEncodingExported_)
        return "書き出したときと同じ " + std::string(core::encodingName(deckEncoding_)) +
               " のデッキにします";
    if (!notInShiftJis_.empty())
        return "「" + notInShiftJis_ + "」が Shift-JIS で書けないので、UTF-8 のデッキにします";
    return "どの文字も Shift-JIS で書けるので、Shift-JIS のデッキにします";
}

std::int32_t ImportPreview::lineOfField(std::int32_t card, std::int32_t column) const {
    if (card < 0 || card >= cardCount())
        throw core::EStringListError(card);
    if (column < 0 || column >= kLinesPerCard)
        throw core::EStringListError(column);
    return kRoomInFront + card * kLinesPerCard + column;
}

std::string_view ImportPreview::field(std::int32_t card, std::int32_t column) const {
    return lines_.peek(lineOfField(card, column));
}

core::Text ImportPreview::sharedField(std::int32_t card, std::int32_t column) const {
    return lines_.get(lineOfField(card, column));
}

std::string ImportPreview::cellText(std::int32_t card, std::int32_t column) const {
    return core::decodeToUtf8(field(card, column), encoding_);
}

} // namespace imports
