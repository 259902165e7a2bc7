#include "Document.h"

#include "Edit.h"
#include "Import.h"
#include "StoredLine.h"
#include "core/Decimal.h"
#include "core/Errors.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace deck {

namespace {

constexpr std::int32_t kHeaderLines = 3;
constexpr std::int32_t kCountLine = 1;
constexpr std::int32_t kFontSizeLine = 2;

std::int32_t lineOf(Cell cell) {
    return kHeaderLines + cell.row * kColumnCount + static_cast<std::int32_t>(cell.column);
}

std::int32_t lineOfRow(std::int32_t row) {
    return kHeaderLines + row * kColumnCount;
}

// Sorted, without duplicates.
std::vector<std::int32_t> sortedRows(std::vector<std::int32_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Consecutive rows of a sorted list, as (first, count) pairs.
std::vector<std::pair<std::int32_t, std::int32_t>> runsOf(const std::vector<std::int32_t>& rows) {
    std::vector<std::pair<std::int32_t, std::int32_t>> runs;
    for (const std::int32_t row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    return runs;
}

Edit::Step boundaryStep(const Document& document, std::int32_t unlearned) {
    return Edit::Boundary{document.unlearnedCount(), unlearned, document.lines().get(kCountLine),
                          core::Text(core::formatDecimal(unlearned))};
}

std::vector<core::Text> emptyCard() {
    return std::vector<core::Text>(kColumnCount, core::Text(std::string()));
}

} // namespace

Document::Document() {
    const std::vector<core::Text> header{storedLine(kNewTitle, sourceEncoding_), core::Text("0"),
                                         core::Text(core::formatDecimal(kNewFontSize))};
    lines_.insert(0, header);
}

Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::open(const std::filesystem::path& path) {
    core::LineList lines;
    lines.load(path);
    const std::size_t textLength = lines.readText().size();
    const core::TextEncoding encoding = core::detectEncoding(lines.readText());
    Document document = fromLines(std::move(lines), path, encoding);
    // The load reads up to the first NUL; a file longer than that holds one.
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    document.nulIgnored_ = !error && fileSize > textLength;
    return document;
}

Document Document::fromLines(core::LineList lines, std::filesystem::path path,
                             core::TextEncoding encoding) {
    Document document;
    // A header or a last card cut short is made whole, so every line the file held stays a line
    // of the deck and a save loses none of them.
    while (lines.count() < kHeaderLines || lines.count() % kColumnCount != 0)
        lines.append(core::Text(std::string()));
    document.lines_ = std::move(lines);
    document.path_ = std::move(path);
    document.encoding_ = encoding;
    document.sourceEncoding_ = encoding;
    const std::int32_t counted = core::parseDecimal(document.lines_.peek(kCountLine));
    document.unlearned_ = std::clamp(counted, 0, document.cardCount());
    // The count line is the editor's to keep: one that is no plain count of the cards (the
    // deck check names it) is written as the count the editor shows.
    const std::string count = core::formatDecimal(document.unlearned_);
    if (document.lines_.peek(kCountLine) != count) {
        document.countLineAsRead_ = document.lines_.get(kCountLine);
        document.lines_.put(kCountLine, core::Text(count));
    }
    return document;
}

Document Document::fromImport(ImportPreview preview, std::string_view titleUtf8) {
    const std::int32_t cards = preview.cardCount();
    const std::int32_t unlearned = std::min(preview.unlearnedCount().value_or(cards), cards);
    std::int32_t fontSize = preview.fontSize().value_or(kNewFontSize);
    if (fontSize < kMinFontSize || fontSize > kMaxFontSize)
        fontSize = kNewFontSize;
    core::LineList lines = preview.takeLines();
    lines.put(0, storedLine(replaceLineBreaks(titleUtf8).text, preview.encoding()));
    lines.put(kCountLine, core::Text(core::formatDecimal(unlearned)));
    lines.put(kFontSizeLine, core::Text(core::formatDecimal(fontSize)));
    Document document = fromLines(std::move(lines), {}, preview.encoding());
    document.encoding_ = preview.deckEncoding();
    return document;
}

std::int32_t Document::cardCount() const noexcept {
    return lines_.count() / kColumnCount - 1;
}

std::string Document::title() const {
    return screenText(lines_.peek(0), sourceEncoding_);
}

std::int32_t Document::fontSize() const {
    return core::parseDecimal(lines_.peek(kFontSizeLine));
}

std::string Document::cellText(Cell cell) const {
    return screenText(lines_.peek(lineOf(cell)), sourceEncoding_);
}

bool Document::isModified() const noexcept {
    return saved_ != done_;
}

void Document::checkRow(std::int32_t row) const {
    if (row < 0 || row >= cardCount())
        throw core::EStringListError(row);
}

template <typename Build> void Document::change(std::string description, Build build) {
    auto edit = std::make_unique<Edit>(std::move(description));
    try {
        build(*edit);
    } catch (...) {
        edit->undo(*this);
        throw;
    }
    edits_.resize(done_);
    if (saved_ && *saved_ > done_)
        saved_.reset();
    edits_.push_back(std::move(edit));
    ++done_;
}

TextChange Document::putText(std::int32_t line, std::string_view textUtf8,
                             std::string description) {
    const SingleLine single = replaceLineBreaks(textUtf8);
    core::Text after = storedLine(single.text, sourceEncoding_);
    change(std::move(description), [&](Edit& edit) {
        edit.run(*this, Edit::Put{line, lines_.get(line), std::move(after)});
    });
    return {single.lineBreaksReplaced};
}

TextChange Document::setCell(Cell cell, std::string_view textUtf8) {
    checkRow(cell.row);
    static constexpr const char* kDescriptions[] = {"問題の編集", "答えの編集", "解説の編集"};
    return putText(lineOf(cell), textUtf8, kDescriptions[static_cast<int>(cell.column)]);
}

TextChange Document::setTitle(std::string_view textUtf8) {
    return putText(0, textUtf8, "タイトルの変更");
}

void Document::setFontSize(std::int32_t size) {
    if (size < kMinFontSize || size > kMaxFontSize)
        throw std::out_of_range("font size outside 9 to 28");
    change("文字サイズの変更", [&](Edit& edit) {
        edit.run(*this, Edit::Put{kFontSizeLine, lines_.get(kFontSizeLine),
                                  core::Text(core::formatDecimal(size))});
    });
}

std::int32_t Document::addCard() {
    const std::int32_t row = unlearned_;
    change("カードの追加", [&](Edit& edit) {
        edit.run(*this, Edit::Insert{lineOfRow(row), emptyCard()});
        edit.run(*this, boundaryStep(*this, unlearned_ + 1));
    });
    return row;
}

void Document::insertCard(std::int32_t row) {
    if (row != cardCount())
        checkRow(row);
    const bool unlearned = row < unlearned_;
    change("カードの挿入", [&](Edit& edit) {
        edit.run(*this, Edit::Insert{lineOfRow(row), emptyCard()});
        if (unlearned)
            edit.run(*this, boundaryStep(*this, unlearned_ + 1));
    });
}

void Document::deleteRows(std::vector<std::int32_t> rows) {
    rows = sortedRows(std::move(rows));
    if (rows.empty())
        return;
    checkRow(rows.front());
    checkRow(rows.back());
    const auto unlearnedGone = static_cast<std::int32_t>(
        std::lower_bound(rows.begin(), rows.end(), unlearned_) - rows.begin());
    const auto runs = runsOf(rows);
    change(rows.size() == 1 ? "カードの削除" : "カード" + std::to_string(rows.size()) + "枚の削除",
           [&](Edit& edit) {
               // From the back, so the rows of the runs still to go keep their numbers.
               for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                   const std::int32_t first = lineOfRow(run->first);
                   std::vector<core::Text> removed;
                   removed.reserve(static_cast<std::size_t>(run->second * kColumnCount));
                   for (std::int32_t i = 0; i < run->second * kColumnCount; ++i)
                       removed.push_back(lines_.get(first + i));
                   edit.run(*this, Edit::Remove{first, std::move(removed)});
               }
               if (unlearnedGone > 0)
                   edit.run(*this, boundaryStep(*this, unlearned_ - unlearnedGone));
           });
}

std::int32_t Document::moveRowUp(std::int32_t row) {
    checkRow(row);
    if (row == unlearned_) {
        change("未習得へ移動", [&](Edit& edit) { edit.run(*this, boundaryStep(*this, row + 1)); });
        return row;
    }
    if (row == 0)
        return row;
    change("上へ移動", [&](Edit& edit) {
        edit.run(*this, Edit::Move{lineOfRow(row), kColumnCount, lineOfRow(row - 1)});
    });
    return row - 1;
}

std::int32_t Document::moveRowDown(std::int32_t row) {
    checkRow(row);
    if (row == unlearned_ - 1) {
        change("習得済みへ移動", [&](Edit& edit) { edit.run(*this, boundaryStep(*this, row)); });
        return row;
    }
    if (row == cardCount() - 1)
        return row;
    change("下へ移動", [&](Edit& edit) {
        edit.run(*this, Edit::Move{lineOfRow(row), kColumnCount, lineOfRow(row + 1)});
    });
    return row + 1;
}

void Document::moveToLearned(std::vector<std::int32_t> rows) {
    rows = sortedRows(std::move(rows));
    if (!rows.empty())
        checkRow(rows.back());
    rows.erase(std::lower_bound(rows.begin(), rows.end(), unlearned_), rows.end());
    if (rows.empty())
        return;
    checkRow(rows.front());
    change("習得済みへ移動", [&](Edit& edit) {
        // Each run goes to the end; the rows behind it move up by its length.
        std::int32_t moved = 0;
        for (const auto& [first, count] : runsOf(rows)) {
            edit.run(*this, Edit::Move{lineOfRow(first - moved), count * kColumnCount,
                                       lineOfRow(cardCount() - count)});
            moved += count;
        }
        edit.run(*this, boundaryStep(*this, unlearned_ - moved));
    });
}

void Document::moveToUnlearned(std::vector<std::int32_t> rows) {
    rows = sortedRows(std::move(rows));
    if (!rows.empty())
        checkRow(rows.front());
    rows.erase(rows.begin(), std::lower_bound(rows.begin(), rows.end(), unlearned_));
    if (rows.empty())
        return;
    checkRow(rows.back());
    change("未習得へ移動", [&](Edit& edit) {
        // Each run joins the unlearned rows behind the runs before it; the rows behind it keep
        // their places.
        std::int32_t moved = 0;
        for (const auto& [first, count] : runsOf(rows)) {
            edit.run(*this, Edit::Move{lineOfRow(first), count * kColumnCount,
                                       lineOfRow(unlearned_ + moved)});
            moved += count;
        }
        edit.run(*this, boundaryStep(*this, unlearned_ + moved));
    });
}

void Document::appendCards(const ImportPreview& preview) {
    if (preview.cardCount() == 0)
        return;
    const core::LineList& source = preview.lines();
    std::vector<core::Text> cards;
    cards.reserve(static_cast<std::size_t>(source.count() - kHeaderLines));
    for (std::int32_t i = kHeaderLines; i < source.count(); ++i) {
        if (preview.encoding() == sourceEncoding_)
            cards.push_back(source.get(i));
        else
            cards.push_back(storedLine(core::decodeToUtf8(source.peek(i), preview.encoding()),
                                       sourceEncoding_));
    }
    change("カード" + std::to_string(preview.cardCount()) + "枚の取り込み", [&](Edit& edit) {
        edit.run(*this, Edit::Insert{lineOfRow(unlearned_), std::move(cards)});
        edit.run(*this, boundaryStep(*this, unlearned_ + preview.cardCount()));
    });
}

bool Document::canUndo() const noexcept {
    return done_ > 0;
}

bool Document::canRedo() const noexcept {
    return done_ < edits_.size();
}

std::string Document::undoText() const {
    return canUndo() ? edits_[done_ - 1]->description() : std::string();
}

std::string Document::redoText() const {
    return canRedo() ? edits_[done_]->description() : std::string();
}

void Document::undo() {
    if (!canUndo())
        return;
    edits_[done_ - 1]->undo(*this);
    --done_;
}

void Document::redo() {
    if (!canRedo())
        return;
    edits_[done_]->redo(*this);
    ++done_;
}

} // namespace deck
