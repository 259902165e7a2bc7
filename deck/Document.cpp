#include "Document.h"

#include "Edit.h"
#include "StoredLine.h"
#include "core/Decimal.h"
#include "core/Errors.h"
#include "core/HugePages.h"
#include "core/PackedEntry.h"
#include "import/Import.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace deck {

namespace {

using core::deck_layout::kCountLine;
using core::deck_layout::kFontSizeLine;
using core::deck_layout::kHeaderLines;
using core::deck_layout::kLinesPerCard;
using core::deck_layout::kTitleLine;

std::int32_t lineOf(Cell cell) {
    return core::deck_layout::lineOfCell(cell.row, static_cast<std::int32_t>(cell.column));
}

std::int32_t lineOfRow(std::int32_t row) {
    return core::deck_layout::firstLineOfCard(row);
}

// Sorted, without duplicates.
std::vector<std::int32_t> sortedRows(std::vector<std::int32_t> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// True when the sorted rows, without duplicates, follow one another.
bool oneRun(const std::vector<std::int32_t>& rows) {
    return rows.back() - rows.front() + 1 == static_cast<std::int32_t>(rows.size());
}

enum class Chosen { First, Last };

// The order of a Reorder step over the rows [first, end): the chosen rows (sorted, all in the
// range) go before or behind the others, each side keeping its order.
std::vector<std::int32_t> partitionOrder(std::int32_t first, std::int32_t end,
                                         const std::vector<std::int32_t>& chosen, Chosen where) {
    std::vector<std::int32_t> order;
    order.reserve(static_cast<std::size_t>(end - first));
    const auto takeChosen = [&] {
        for (const std::int32_t row : chosen)
            order.push_back(row - first);
    };
    if (where == Chosen::First)
        takeChosen();
    auto next = chosen.begin();
    for (std::int32_t row = first; row < end; ++row) {
        if (next != chosen.end() && *next == row)
            ++next;
        else
            order.push_back(row - first);
    }
    if (where == Chosen::Last)
        takeChosen();
    return order;
}

Edit::Step boundaryStep(const Document& document, std::int32_t unlearned) {
    return Edit::Boundary{document.unlearnedCount(), unlearned, document.lines().get(kCountLine),
                          core::Text(core::formatDecimal(unlearned))};
}

std::vector<core::Text> emptyCard() {
    return std::vector<core::Text>(kColumnCount, core::Text(std::string()));
}

} // namespace

namespace {

core::LineList newDeckLines() {
    core::LineList lines;
    const std::vector<core::Text> header{
        storedLine(Document::kNewTitle, core::TextEncoding::ShiftJis), core::Text("0"),
        core::Text(core::formatDecimal(Document::kNewFontSize))};
    lines.insert(0, header);
    return lines;
}

} // namespace

Document::Document()
    : Document(std::make_shared<core::SharedDeck>()) {}

Document::Document(std::shared_ptr<core::SharedDeck> deck)
    : deck_(std::move(deck)) {
    // A deck that was never read (the drill's before its first load) becomes a new one; a file
    // read empty is made whole below like any deck cut short.
    if (deck_->lines().count() == 0 && deck_->path().empty())
        deck_->replace(newDeckLines(), {}, core::TextEncoding::ShiftJis, false, writer());
    takeLines();
}

Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::open(const std::filesystem::path& path) {
    auto deck = std::make_shared<core::SharedDeck>();
    deck->load(path, nullptr);
    return Document(std::move(deck));
}

Document Document::fromLines(core::LineList lines, std::filesystem::path path,
                             core::TextEncoding encoding) {
    auto deck = std::make_shared<core::SharedDeck>();
    deck->replace(std::move(lines), std::move(path), encoding, false, nullptr);
    return Document(std::move(deck));
}

namespace {

// Converts lines [first, last) into out from at on, each followed by a line end, and packs
// each one's place into entries. The end of what was written, or nullptr where a line does not go
// into Shift-JIS or is too long to pack.
char* convertLines(const core::LineList& lines, std::int32_t first, std::int32_t last, char* out,
                   std::size_t at, std::vector<core::packed::Entry>& entries) {
    char* const start = out;
    char* end = out + at;
    for (std::int32_t line = first; line < last; ++line) {
        char* const written = core::writeShiftJis(lines.peek(line), end);
        if (written == nullptr)
            return nullptr;
        const auto offset = static_cast<std::size_t>(end - start);
        const auto length = static_cast<std::size_t>(written - end);
        if (!core::packed::packable(offset, length))
            return nullptr;
        entries[static_cast<std::size_t>(line)] = core::packed::pack(offset, length, false);
        *written = '\n';
        end = written + 1;
    }
    return end;
}

// The lines of a UTF-8 source as the Shift-JIS deck it becomes, in one buffer the deck keeps,
// its lines packed as they are written, the halves on two cores, each into its own part of the
// buffer (a line is never longer in Shift-JIS), the buffer on huge pages: the new deck from a
// 141 MB table takes about 70 ms instead of 645 ms. False, with the lines as they were, where a
// line does not go into Shift-JIS or is too long to pack (over 16 MB), which the caller converts
// one by one.
bool convertToShiftJis(core::LineList& lines) {
    const std::int32_t count = lines.count();
    const std::int32_t half = count / 2;
    std::size_t firstRoom = 0;
    std::size_t room = 0;
    for (std::int32_t line = 0; line < count; ++line) {
        room += lines.peek(line).size() + 1;
        if (line + 1 == half)
            firstRoom = room;
    }
    // One byte more: the conversion writes two bytes at a step.
    std::shared_ptr<char[]> buffer(new char[room + 1]);
    core::adviseHugePages(buffer.get(), room + 1);
    std::vector<core::packed::Entry> entries(static_cast<std::size_t>(count));
    const auto secondHalf = [&] {
        return convertLines(lines, half, count, buffer.get(), firstRoom, entries);
    };
    std::future<char*> second;
    try {
        second = std::async(std::launch::async, secondHalf);
    } catch (const std::system_error&) {
        second = std::async(std::launch::deferred, secondHalf);
    }
    char* const firstEnd = convertLines(lines, 0, half, buffer.get(), 0, entries);
    char* const end = second.get();
    if (firstEnd == nullptr || end == nullptr)
        return false;
    // What the first half left unused stays a run of line ends: the deck's text, read whole by a
    // find, holds nothing that is no line.
    std::fill(firstEnd, buffer.get() + firstRoom, '\n');
    const auto size = static_cast<std::size_t>(end - buffer.get());
    core::LineList converted;
    converted.assign(std::move(buffer), size, std::move(entries), {});
    lines = std::move(converted);
    return true;
}

core::LineList importedLines(imports::ImportPreview preview, std::string_view titleUtf8) {
    const std::int32_t cards = preview.cardCount();
    const std::int32_t unlearned = std::min(preview.unlearnedCount().value_or(cards), cards);
    std::int32_t fontSize = preview.fontSize().value_or(Document::kNewFontSize);
    if (!core::deck_layout::isFontSize(fontSize))
        fontSize = Document::kNewFontSize;
    const core::TextEncoding held = preview.encoding();
    const core::TextEncoding encoding = preview.deckEncoding();
    // The preview leaves room for the header in front of its cards, so they need not move.
    static_assert(imports::ImportPreview::kRoomInFront == kHeaderLines);
    static_assert(imports::ImportPreview::kLinesPerCard == kColumnCount);
    core::LineList lines = preview.takeLines();
    const bool converted = held == core::TextEncoding::Utf8 &&
                           encoding == core::TextEncoding::ShiftJis && convertToShiftJis(lines);
    if (encoding != held && !converted) {
        // The deck is held as its file will hold it: each card line once through UTF-8.
        for (std::int32_t line = kHeaderLines; line < lines.count(); ++line)
            lines.put(line, storedLine(core::decodeToUtf8(lines.peek(line), held), encoding));
    }
    lines.put(0, storedLine(replaceLineBreaks(titleUtf8).text, encoding));
    lines.put(kCountLine, core::Text(core::formatDecimal(unlearned)));
    lines.put(kFontSizeLine, core::Text(core::formatDecimal(fontSize)));
    return lines;
}

} // namespace

Document Document::fromImport(imports::ImportPreview preview, std::string_view titleUtf8) {
    const core::TextEncoding encoding = preview.deckEncoding();
    return fromLines(importedLines(std::move(preview), titleUtf8), {}, encoding);
}

void Document::openFile(const std::filesystem::path& path) {
    deck_->load(path, writer());
    takeLines();
}

void Document::replaceWithNew() {
    deck_->replace(newDeckLines(), {}, core::TextEncoding::ShiftJis, false, writer());
    takeLines();
}

void Document::replaceWithImport(imports::ImportPreview preview, std::string_view titleUtf8) {
    const core::TextEncoding encoding = preview.deckEncoding();
    deck_->replace(importedLines(std::move(preview), titleUtf8), {}, encoding, true, writer());
    takeLines();
}

template <typename Work> void Document::editLines(Work work) {
    // Within an edit already open, the other windows are told once, when it ends.
    if (editing_ != nullptr) {
        work();
        return;
    }
    deck_->edit(writer(), [&](core::LineList& lines) {
        editing_ = &lines;
        struct Closed {
            core::LineList*& editing;
            ~Closed() { editing = nullptr; }
        } closed{editing_};
        return work();
    });
}

bool Document::needsMakingWhole() const {
    const core::LineList& lines = this->lines();
    if (lines.count() < kHeaderLines || lines.count() % kColumnCount != 0)
        return true;
    const std::int32_t counted = core::parseDecimal(lines.peek(kCountLine));
    return lines.peek(kCountLine) != core::formatDecimal(std::clamp(counted, 0, cardCount()));
}

void Document::makeWhole() {
    core::LineList& lines = lines_();
    // A header or a last card cut short is made whole, so every line the file held stays a line
    // of the deck and a save loses none of them.
    while (lines.count() < kHeaderLines || lines.count() % kColumnCount != 0) {
        lines.append(core::Text(std::string()));
        ++linesFilledUp_;
    }
    const std::int32_t counted = core::parseDecimal(lines.peek(kCountLine));
    // The count line is the editor's to keep: one that is no plain count of the cards (the
    // deck check names it) is written as the count the editor shows.
    const std::string count = core::formatDecimal(std::clamp(counted, 0, cardCount()));
    if (lines.peek(kCountLine) != count) {
        countLineAsRead_ = lines.get(kCountLine);
        lines.put(kCountLine, core::Text(count));
    }
    unlearned_ = std::clamp(counted, 0, cardCount());
}

void Document::takeLines() {
    countLineAsRead_.reset();
    linesFilledUp_ = 0;
    const bool madeWhole = needsMakingWhole();
    if (madeWhole) {
        // Made whole before the other windows hear of it, as they read the lines at once.
        const bool wasModified = deck_->modified();
        editLines([this] { makeWhole(); });
        // What was read is still what the file holds, as far as the count line and the lines
        // the file lacked go; a save writes them, and the check names them.
        if (!wasModified)
            deck_->setModified(false, writer());
    }
    unlearned_ = std::clamp(core::parseDecimal(lines().peek(kCountLine)), 0, cardCount());
    closeHistory();
}

void Document::closeHistory() {
    edits_.clear();
    done_ = 0;
    saved_ = deck_->modified() ? std::nullopt : std::optional<std::size_t>(0);
}

void Document::changedElsewhere(core::SharedDeck::Change change) {
    switch (change) {
    case core::SharedDeck::Change::Replaced:
        takeLines();
        return;
    case core::SharedDeck::Change::Edited:
        unlearned_ = std::clamp(core::parseDecimal(lines().peek(kCountLine)), 0, cardCount());
        closeHistory();
        return;
    case core::SharedDeck::Change::Saved:
        saved_ = done_;
        countLineAsRead_.reset();
        linesFilledUp_ = 0;
        return;
    case core::SharedDeck::Change::ModifiedChanged:
        return;
    }
}

std::int32_t Document::cardCount() const noexcept {
    return core::deck_layout::cardCount(lines().count());
}

std::string Document::title() const {
    return screenText(lines().peek(0), heldEncoding());
}

std::int32_t Document::fontSize() const {
    return core::parseDecimal(lines().peek(kFontSizeLine));
}

std::string Document::cellText(Cell cell) const {
    return screenText(lines().peek(lineOf(cell)), heldEncoding());
}

bool Document::isModified() const noexcept {
    return deck_->modified();
}

void Document::checkRow(std::int32_t row) const {
    if (row < 0 || row >= cardCount())
        throw core::EStringListError(row);
}

template <typename Build> void Document::change(std::string description, Build build) {
    auto edit = std::make_unique<Edit>(std::move(description));
    // An edit that fails is undone, and the lines are as they were: nobody is told.
    std::exception_ptr failed;
    editLines([&] {
        try {
            build(*edit);
        } catch (...) {
            edit->undo(*this);
            failed = std::current_exception();
            return false;
        }
        edits_.resize(done_);
        if (saved_ && *saved_ > done_)
            saved_.reset();
        edits_.push_back(std::move(edit));
        ++done_;
        return true;
    });
    if (failed)
        std::rethrow_exception(failed);
}

TextChange Document::putText(std::int32_t line, std::string_view textUtf8,
                             std::string description) {
    const SingleLine single = replaceLineBreaks(textUtf8);
    core::Text after = storedLine(single.text, heldEncoding());
    change(std::move(description), [&](Edit& edit) {
        edit.run(*this, Edit::Put{line, lines().get(line), std::move(after)});
    });
    return {single.lineBreaksReplaced};
}

TextChange Document::setCell(Cell cell, std::string_view textUtf8) {
    checkRow(cell.row);
    static constexpr const char* kDescriptions[] = {"問題の編集", "解答の編集", "解説の編集"};
    return putText(lineOf(cell), textUtf8, kDescriptions[static_cast<int>(cell.column)]);
}

TextChange Document::setTitle(std::string_view textUtf8) {
    return putText(0, textUtf8, std::string(kTitleEdit));
}

void Document::setFontSize(std::int32_t size) {
    if (!core::deck_layout::isFontSize(size))
        throw std::out_of_range("font size outside 9 to 28");
    // A run of clicks on the size box is one change to undo, as editors merge typing: the last
    // size change, if nothing came after it and no save stands between, gives way to this one.
    if (done_ > 0 && done_ == edits_.size() && edits_[done_ - 1]->description() == kFontSizeEdit &&
        saved_ != done_) {
        // One change for the other windows: the last size undone and the new one set.
        editLines([&] {
            edits_[done_ - 1]->undo(*this);
            edits_.pop_back();
            --done_;
            if (size != fontSize())
                changeFontSize(size);
        });
        historyStepTaken();
        return;
    }
    changeFontSize(size);
}

void Document::changeFontSize(std::int32_t size) {
    change(std::string(kFontSizeEdit), [&](Edit& edit) {
        edit.run(*this, Edit::Put{kFontSizeLine, lines().get(kFontSizeLine),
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
    const auto gone = static_cast<std::int32_t>(rows.size());
    change(
        gone == 1 ? "カードの削除" : "カード" + std::to_string(gone) + "枚の削除", [&](Edit& edit) {
            // Scattered rows are first gathered at the end, so one removal takes them all:
            // a removal per run shifted the rest of the deck each time, quadratic in the runs
            // (a million cards never finished); gathered, they go in 0.2 s.
            if (!oneRun(rows))
                edit.run(*this, Edit::Reorder{
                                    lineOfRow(rows.front()), kColumnCount,
                                    partitionOrder(rows.front(), cardCount(), rows, Chosen::Last)});
            const std::int32_t first = lineOfRow(oneRun(rows) ? rows.front() : cardCount() - gone);
            std::vector<core::Text> removed;
            removed.reserve(static_cast<std::size_t>(gone * kColumnCount));
            for (std::int32_t i = 0; i < gone * kColumnCount; ++i)
                removed.push_back(lines().get(first + i));
            edit.run(*this, Edit::Remove{first, std::move(removed)});
            if (unlearnedGone > 0)
                edit.run(*this, boundaryStep(*this, unlearned_ - unlearnedGone));
        });
}

std::int32_t Document::moveRowUp(std::int32_t row) {
    checkRow(row);
    if (row == unlearned_) {
        change("未修へ移動", [&](Edit& edit) { edit.run(*this, boundaryStep(*this, row + 1)); });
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
        change("記憶完了へ移動", [&](Edit& edit) { edit.run(*this, boundaryStep(*this, row)); });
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
    const auto moved = static_cast<std::int32_t>(rows.size());
    change("記憶完了へ移動", [&](Edit& edit) {
        // One run goes to the end in one shift of the entries behind it; scattered rows are
        // reordered in one pass, where a shift per run was quadratic.
        if (oneRun(rows))
            edit.run(*this, Edit::Move{lineOfRow(rows.front()), moved * kColumnCount,
                                       lineOfRow(cardCount() - moved)});
        else
            edit.run(*this,
                     Edit::Reorder{lineOfRow(rows.front()), kColumnCount,
                                   partitionOrder(rows.front(), cardCount(), rows, Chosen::Last)});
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
    const auto moved = static_cast<std::int32_t>(rows.size());
    change("未修へ移動", [&](Edit& edit) {
        // They join the unlearned rows in their order; the rows behind the last keep their
        // places.
        if (oneRun(rows))
            edit.run(*this, Edit::Move{lineOfRow(rows.front()), moved * kColumnCount,
                                       lineOfRow(unlearned_)});
        else
            edit.run(*this, Edit::Reorder{
                                lineOfRow(unlearned_), kColumnCount,
                                partitionOrder(unlearned_, rows.back() + 1, rows, Chosen::First)});
        edit.run(*this, boundaryStep(*this, unlearned_ + moved));
    });
}

void Document::appendCards(const imports::ImportPreview& preview) {
    if (preview.cardCount() == 0)
        return;
    std::vector<core::Text> cards;
    cards.reserve(static_cast<std::size_t>(preview.cardCount()) * kColumnCount);
    for (std::int32_t card = 0; card < preview.cardCount(); ++card) {
        for (std::int32_t column = 0; column < kColumnCount; ++column) {
            if (preview.encoding() == heldEncoding())
                cards.push_back(preview.sharedField(card, column));
            else
                cards.push_back(
                    storedLine(core::decodeToUtf8(preview.field(card, column), preview.encoding()),
                               heldEncoding()));
        }
    }
    change("カード" + std::to_string(preview.cardCount()) + "枚の取り込み", [&](Edit& edit) {
        edit.run(*this, Edit::Insert{lineOfRow(unlearned_), std::move(cards)});
        edit.run(*this, boundaryStep(*this, unlearned_ + preview.cardCount()));
    });
}

void Document::replaceCards(const core::LineList& source, std::string description) {
    const std::int32_t oldCount = lines().count();
    const std::int32_t newCount = source.count();
    if (newCount < kHeaderLines || (newCount - kHeaderLines) % kLinesPerCard != 0)
        throw std::invalid_argument("the lines are no whole deck");
    std::int32_t first = kHeaderLines;
    while (first < oldCount && first < newCount && lines().peek(first) == source.peek(first))
        ++first;
    first -= (first - kHeaderLines) % kLinesPerCard;
    std::int32_t same = 0;
    while (same < oldCount - first && same < newCount - first &&
           lines().peek(oldCount - 1 - same) == source.peek(newCount - 1 - same))
        ++same;
    same -= same % kLinesPerCard;
    std::vector<core::Text> removed;
    for (std::int32_t line = first; line < oldCount - same; ++line)
        removed.push_back(lines().get(line));
    std::vector<core::Text> inserted;
    for (std::int32_t line = first; line < newCount - same; ++line)
        inserted.push_back(source.get(line));
    const std::int32_t unlearned = std::clamp(core::parseDecimal(source.peek(kCountLine)), 0,
                                              core::deck_layout::cardCount(newCount));
    const bool headerAlike = lines().peek(kTitleLine) == source.peek(kTitleLine) &&
                             lines().peek(kFontSizeLine) == source.peek(kFontSizeLine);
    if (removed.empty() && inserted.empty() && headerAlike && unlearned == unlearned_)
        return;
    change(std::move(description), [&](Edit& edit) {
        for (const std::int32_t line : {kTitleLine, kFontSizeLine}) {
            if (lines().peek(line) != source.peek(line))
                edit.run(*this, Edit::Put{line, lines().get(line), source.get(line)});
        }
        if (!removed.empty())
            edit.run(*this, Edit::Remove{first, std::move(removed)});
        if (!inserted.empty())
            edit.run(*this, Edit::Insert{first, std::move(inserted)});
        if (unlearned != unlearned_)
            edit.run(*this, boundaryStep(*this, unlearned));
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
    editLines([this] {
        edits_[done_ - 1]->undo(*this);
        --done_;
    });
    historyStepTaken();
}

void Document::redo() {
    if (!canRedo())
        return;
    editLines([this] {
        edits_[done_]->redo(*this);
        ++done_;
    });
    historyStepTaken();
}

void Document::historyStepTaken() {
    if (saved_ == done_)
        deck_->setModified(false, writer());
}

template void Document::change(std::string, std::function<void(Edit&)>);

} // namespace deck
