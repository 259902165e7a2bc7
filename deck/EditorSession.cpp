#include "EditorSession.h"

#include "CardMoves.h"
#include "Edit.h"
#include "Export.h"
#include "SaveName.h"
#include "core/Errors.h"
#include "core/FileStamp.h"
#include "core/SafeFile.h"
#include "import/Import.h"
#include "import/ImportSource.h"

#include <algorithm>
#include <map>
#include <utility>

namespace deck {
namespace {

std::string withNumber(std::string_view text, std::int64_t number) {
    std::string out(text);
    out.replace(out.find("%1"), 2, std::to_string(number));
    return out;
}

std::string withText(std::string_view text, std::string_view argument) {
    std::string out(text);
    out.replace(out.find("%1"), 2, argument);
    return out;
}

} // namespace

EditorSession::EditorSession(EditorDialogs& dialogs, std::shared_ptr<core::SharedDeck> deck)
    : dialogs_(dialogs)
    , document_(deck ? Document(std::move(deck)) : Document()) {
    subscription_ = document_.sharedDeck()->subscribe(
        [this](core::SharedDeck::Change change, core::SharedDeck::Writer by) {
            if (by != document_.writer())
                takeChangeElsewhere(change);
        });
    if (!document_.path().empty())
        lastFolder_ = document_.path().parent_path();
    showReplaced();
}

std::string EditorSession::deckName() const {
    return document_.path().empty() ? std::string("無題")
                                    : core::displayPath(document_.path().filename());
}

void EditorSession::refreshHeader() {
    view_.title = document_.title();
    view_.fontSize = document_.fontSize();
    const std::int32_t cards = document_.cardCount();
    const std::int32_t unlearned = document_.unlearnedCount();
    view_.counts = "未修 " + std::to_string(unlearned) + " 枚（赤い線より上）・記憶完了 " +
                   std::to_string(cards - unlearned) + " 枚・全 " + std::to_string(cards) +
                   " 枚　" + std::string(encodingName(document_.encoding()));
    view_.windowTitle = "デッキ編集 - " + deckName() + "[*]";
    view_.modified = document_.isModified();
    view_.canUndo = document_.canUndo();
    view_.canRedo = document_.canRedo();
    view_.undoItem = view_.canUndo ? "元に戻す: " + document_.undoText() + "(&U)" : "元に戻す(&U)";
    view_.redoItem = view_.canRedo ? "やり直し: " + document_.redoText() + "(&R)" : "やり直し(&R)";
    view_.anyCard = cards > 0;
}

void EditorSession::showReplaced() {
    ++view_.deckGeneration;
    ++view_.linesRevision;
    view_.changedFromRow = 0;
    view_.problems.clear();
    view_.problemsShown = false;
    view_.problemsStale = false;
    ++view_.problemsSerial;
    if (document_.cardCount() > 0)
        focusOn({}, {0, Column::Question});
    refreshHeader();
}

void EditorSession::showEdit(std::int32_t firstRow) {
    ++view_.linesRevision;
    view_.changedFromRow = std::max(firstRow, 0);
    if (view_.problemsShown && !view_.problemsStale) {
        view_.problemsStale = true;
        ++view_.problemsSerial;
    }
    refreshHeader();
}

void EditorSession::focusOn(std::vector<std::int32_t> rows, Cell current, bool edit) {
    view_.focus = {std::move(rows), current, edit};
    ++view_.focusSerial;
}

void EditorSession::say(std::string status) {
    view_.status = std::move(status);
    view_.statusCleared = false;
    ++view_.statusSerial;
}

void EditorSession::takeChangeElsewhere(core::SharedDeck::Change change) {
    document_.changedElsewhere(change);
    switch (change) {
    case core::SharedDeck::Change::Replaced:
        if (!document_.path().empty())
            lastFolder_ = document_.path().parent_path();
        showReplaced();
        return;
    case core::SharedDeck::Change::Edited:
        showEdit(0);
        return;
    case core::SharedDeck::Change::Saved:
    case core::SharedDeck::Change::ModifiedChanged:
        refreshHeader();
        return;
    }
}

std::string EditorSession::tellCardTexts(const Edit* edit, bool undone) {
    using core::deck_layout::cardOfLine;
    using core::deck_layout::columnOfLine;
    using core::deck_layout::lineOfCell;
    if (cardTextObserver_ == nullptr || edit == nullptr)
        return {};
    // What each card side held before the command: the first text put over it when the edit
    // ran forwards, the last one when it was taken back.
    std::map<std::int32_t, core::Text> before;
    const std::vector<Edit::Step>& steps = edit->steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto* put = std::get_if<Edit::Put>(&steps[undone ? steps.size() - 1 - i : i]);
        // Lines inserted, removed or moved make the lines named no longer the rows; no edit that
        // changes a card's text does that.
        if (put == nullptr)
            return {};
        if (cardOfLine(put->line) >= 0 &&
            columnOfLine(put->line) != static_cast<std::int32_t>(Column::Explanation))
            before.try_emplace(put->line, undone ? put->after : put->before);
    }
    const core::LineList& lines = document_.lines();
    const auto sideBefore = [&](std::int32_t line) {
        const auto kept = before.find(line);
        return kept != before.end() ? kept->second : lines.get(line);
    };
    std::vector<CardTextChange> changes;
    std::int32_t lastRow = -1;
    for (const auto& [line, text] : before) {
        const std::int32_t row = cardOfLine(line);
        if (row == lastRow)
            continue;
        lastRow = row;
        const std::int32_t question = lineOfCell(row, static_cast<std::int32_t>(Column::Question));
        const std::int32_t answer = lineOfCell(row, static_cast<std::int32_t>(Column::Answer));
        CardTextChange change{sideBefore(question), sideBefore(answer), lines.get(question),
                              lines.get(answer)};
        if (change.questionBefore != change.questionAfter ||
            change.answerBefore != change.answerAfter)
            changes.push_back(std::move(change));
    }
    if (changes.empty())
        return {};
    try {
        cardTextObserver_->cardTextsChanged(changes);
    } catch (const core::Exception& error) {
        std::string problem =
            std::string("編集は済みましたが、復習の履歴にカードの書き換えを書けませんでした: ") +
            error.what();
        say(problem);
        return problem;
    }
    return {};
}

void EditorSession::tellCardMoves(const Edit* edit, bool undone, const Edit* lastBefore) {
    if (cardTextObserver_ == nullptr || edit == nullptr || edit == lastBefore)
        return;
    const std::vector<CardMove> moves = cardMovesOf(*edit, undone, document_);
    if (moves.empty())
        return;
    try {
        cardTextObserver_->cardsMoved(moves);
    } catch (const core::Exception& error) {
        say(std::string("編集は済みましたが、復習の履歴にカードの移動や削除を書けませんでした: ") +
            error.what());
    }
}

bool EditorSession::maySetDeckAside() {
    if (!document_.isModified())
        return true;
    switch (dialogs_.askAboutUnsavedEdits(deckName())) {
    case EditorDialogs::UnsavedAnswer::Save:
        return save();
    case EditorDialogs::UnsavedAnswer::Discard:
        return true;
    case EditorDialogs::UnsavedAnswer::Cancel:
        return false;
    }
    return false;
}

void EditorSession::newDeck() {
    if (!maySetDeckAside())
        return;
    document_.replaceWithNew();
    showReplaced();
}

void EditorSession::openDeck() {
    if (!maySetDeckAside())
        return;
    const auto path = dialogs_.chooseFileToRead(EditorDialogs::FileKind::Deck);
    if (!path)
        return;
    try {
        document_.openFile(*path);
    } catch (const core::Exception& error) {
        dialogs_.showFailure(std::string("デッキを開けませんでした。\n") + error.what());
        return;
    }
    lastFolder_ = path->parent_path();
    showReplaced();
}

bool EditorSession::save() {
    return document_.path().empty() ? saveAs() : saveTo(document_.path());
}

bool EditorSession::saveAs() {
    // A deck never saved is offered its title as a name, in the folder the last deck came from.
    const std::filesystem::path preset = document_.path().empty()
                                             ? proposedDeckPath(document_.title(), lastFolder_)
                                             : document_.path();
    const auto path = dialogs_.chooseFileToWrite(EditorDialogs::FileKind::Deck, preset);
    return path && saveTo(*path);
}

bool EditorSession::saveTo(const std::filesystem::path& path) {
    const bool overOwnFile = !document_.path().empty() && core::isSameFile(path, document_.path());
    if (overOwnFile && document_.sharedDeck()->changedOnDisk()) {
        switch (dialogs_.askAboutOutsideChange(path)) {
        case core::OutsideChangeAnswer::Reload:
            document_.openFile(path);
            showReplaced();
            say("ファイルから読み込み直しました。");
            return false;
        case core::OutsideChangeAnswer::SaveAnyway:
            break;
        case core::OutsideChangeAnswer::SaveElsewhere: {
            const auto elsewhere =
                dialogs_.chooseFileToWrite(EditorDialogs::FileKind::Deck, document_.path());
            return elsewhere && !core::isSameFile(*elsewhere, document_.path()) &&
                   saveTo(*elsewhere);
        }
        case core::OutsideChangeAnswer::Cancel:
            return false;
        }
    }
    if (overOwnFile && document_.nulIgnored() && !dialogs_.mayOverwriteDroppingNul())
        return false;
    core::TextEncoding target = document_.encoding();
    std::string historyProblem;
    for (auto unencodable = document_.unencodable(target); !unencodable.empty();
         unencodable = document_.unencodable(target)) {
        using Kind = EditorDialogs::UnencodableAnswer::Kind;
        const auto answer = dialogs_.askAboutUnencodable(unencodable, target);
        if (answer.kind == Kind::SaveAsUtf8) {
            target = core::TextEncoding::Utf8;
            break;
        }
        if (answer.kind == Kind::Substitute) {
            if (document_.substituteUnencodable(target) > 0)
                historyProblem = tellCardTexts(document_.lastDone(), false);
            showEdit(0);
            continue;
        }
        if (answer.kind == Kind::GoTo && answer.item >= 0 &&
            static_cast<std::size_t>(answer.item) < unencodable.size()) {
            const auto& cell = unencodable[static_cast<std::size_t>(answer.item)].cell;
            view_.focus = {{}, cell.value_or(Cell{}), false, !cell.has_value()};
            ++view_.focusSerial;
        }
        return false;
    }
    const core::TextEncoding held = document_.heldEncoding();
    try {
        document_.save(path, target);
    } catch (const core::Exception& error) {
        dialogs_.showFailure(
            std::string("保存できませんでした。ファイルも編集中のデッキも元のままです。\n") +
            error.what());
        return false;
    }
    lastFolder_ = path.parent_path();
    if (target != held)
        showReplaced();
    else if (view_.problemsShown)
        check();
    refreshHeader();
    say(withText("%1 に保存しました。", core::displayPath(path.filename())) +
        (historyProblem.empty() ? "" : "（" + historyProblem + "）"));
    return true;
}

void EditorSession::importCards() {
    const auto path = dialogs_.chooseFileToRead(EditorDialogs::FileKind::Import);
    if (!path)
        return;
    const std::string sourceName = core::displayPath(path->filename());
    std::optional<imports::ImportPreview> preview;
    try {
        preview = imports::importSource(*path);
    } catch (const core::Exception& error) {
        dialogs_.showFailure(withText("%1 を取り込めませんでした。\n", sourceName) + error.what());
        return;
    }
    const auto target = dialogs_.confirmImport(*preview, sourceName);
    if (!target)
        return;
    if (*target == EditorDialogs::ImportTarget::AppendToDeck) {
        const std::int32_t firstNew = document_.unlearnedCount();
        const std::int32_t added = preview->cardCount();
        const Edit* lastBefore = document_.lastDone();
        document_.appendCards(*preview);
        showEdit(firstNew);
        tellCardMoves(document_.lastDone(), false, lastBefore);
        std::vector<std::int32_t> rows(static_cast<std::size_t>(added));
        for (std::int32_t i = 0; i < added; ++i)
            rows[static_cast<std::size_t>(i)] = firstNew + i;
        if (!rows.empty())
            focusOn(std::move(rows), {firstNew, Column::Question});
        return;
    }
    if (!maySetDeckAside())
        return;
    const std::string title =
        preview->deckName().empty() ? core::displayPath(path->stem()) : preview->deckName();
    document_.replaceWithImport(std::move(*preview), title);
    showReplaced();
}

void EditorSession::exportCards() {
    std::filesystem::path preset = document_.path();
    if (!preset.empty())
        preset.replace_extension(".txt");
    const auto path = dialogs_.chooseFileToWrite(EditorDialogs::FileKind::Export, preset);
    if (!path)
        return;
    try {
        const std::string text = exportTsv(document_);
        core::replaceFileContents(*path, text.data(), text.size(), core::FlushToDisk::Yes);
    } catch (const core::Exception& error) {
        dialogs_.showFailure(std::string("書き出せませんでした。\n") + error.what());
        return;
    }
    const CodesNotKept notKept = codesNotKept(document_, 1);
    const std::string warning =
        notKept.count == 0
            ? std::string()
            : withNumber("（%1 か所の文字は、取り込み直すと同じ文字の別のコードになります。"
                         "最初はカード ",
                         static_cast<std::int64_t>(notKept.count)) +
                  std::to_string(notKept.first.front().card + 1) + " の「" +
                  notKept.first.front().character + "」）";
    say(withText(withNumber("%1 枚のカードを ", document_.cardCount()) + "%1 に書き出しました。",
                 core::displayPath(path->filename())) +
        warning);
}

void EditorSession::takeMerge(const core::LineList& merged, std::string description) {
    document_.replaceCards(merged, std::move(description));
    showEdit(0);
}

void EditorSession::undo() {
    if (!document_.canUndo())
        return;
    const Edit* undone = document_.lastDone();
    document_.undo();
    showEdit(0);
    tellCardTexts(undone, true);
    tellCardMoves(undone, true);
}

void EditorSession::redo() {
    if (!document_.canRedo())
        return;
    const Edit* redone = document_.nextToRedo();
    document_.redo();
    showEdit(0);
    tellCardTexts(redone, false);
    tellCardMoves(redone, false);
}

void EditorSession::setCell(Cell cell, std::string_view textUtf8) {
    const TextChange change = document_.setCell(cell, textUtf8);
    showEdit(cell.row);
    if (change.lineBreaksReplaced)
        say("改行は空白に置き換えました（カードの 1 行に改行は入れられません）。");
    tellCardTexts(document_.lastDone(), false);
}

void EditorSession::setTitle(std::string_view textUtf8) {
    if (textUtf8 == document_.title())
        return;
    const TextChange change = document_.setTitle(textUtf8);
    refreshHeader();
    if (change.lineBreaksReplaced)
        say("改行は空白に置き換えました（カードの 1 行に改行は入れられません）。");
}

void EditorSession::setFontSize(std::int32_t size) {
    if (size == document_.fontSize())
        return;
    document_.setFontSize(size);
    refreshHeader();
}

void EditorSession::addCard() {
    const std::int32_t row = document_.addCard();
    showEdit(row);
    focusOn({}, {row, Column::Question}, true);
}

void EditorSession::insertCard(std::int32_t currentRow) {
    const std::int32_t row = currentRow >= 0 ? currentRow : document_.cardCount();
    document_.insertCard(row);
    showEdit(row);
    focusOn({}, {row, Column::Question}, true);
}

void EditorSession::deleteCards(const std::vector<std::int32_t>& rows, Cell current) {
    if (rows.empty())
        return;
    const Edit* lastBefore = document_.lastDone();
    document_.deleteRows(rows);
    const std::int32_t first = *std::min_element(rows.begin(), rows.end());
    showEdit(first);
    tellCardMoves(document_.lastDone(), false, lastBefore);
    if (document_.cardCount() > 0)
        focusOn({}, {std::min(first, document_.cardCount() - 1), current.column});
}

void EditorSession::moveCardUp(Cell current) {
    if (current.row < 0)
        return;
    const Edit* lastBefore = document_.lastDone();
    const std::int32_t row = document_.moveRowUp(current.row);
    showEdit(std::min(row, current.row));
    tellCardMoves(document_.lastDone(), false, lastBefore);
    focusOn({row}, {row, current.column});
}

void EditorSession::moveCardDown(Cell current) {
    if (current.row < 0)
        return;
    const Edit* lastBefore = document_.lastDone();
    const std::int32_t row = document_.moveRowDown(current.row);
    showEdit(std::min(row, current.row));
    tellCardMoves(document_.lastDone(), false, lastBefore);
    focusOn({row}, {row, current.column});
}

void EditorSession::moveToLearned(const std::vector<std::int32_t>& rows, Cell current) {
    const std::int32_t unlearned = document_.unlearnedCount();
    const auto moving = static_cast<std::int32_t>(std::count_if(
        rows.begin(), rows.end(), [unlearned](std::int32_t row) { return row < unlearned; }));
    if (moving == 0)
        return;
    document_.moveToLearned(rows);
    showEdit(*std::min_element(rows.begin(), rows.end()));
    tellCardMoves(document_.lastDone(), false);
    // They stand behind the learned cards now, as the drill's memorised command puts them.
    std::vector<std::int32_t> moved(static_cast<std::size_t>(moving));
    const std::int32_t first = document_.cardCount() - moving;
    for (std::int32_t i = 0; i < moving; ++i)
        moved[static_cast<std::size_t>(i)] = first + i;
    focusOn(std::move(moved), {first, current.column});
}

void EditorSession::moveToUnlearned(const std::vector<std::int32_t>& rows, Cell current) {
    const std::int32_t unlearned = document_.unlearnedCount();
    const auto moving = static_cast<std::int32_t>(std::count_if(
        rows.begin(), rows.end(), [unlearned](std::int32_t row) { return row >= unlearned; }));
    if (moving == 0)
        return;
    document_.moveToUnlearned(rows);
    showEdit(unlearned);
    tellCardMoves(document_.lastDone(), false);
    // They stand at the end of the unlearned cards now.
    std::vector<std::int32_t> moved(static_cast<std::size_t>(moving));
    const std::int32_t first = document_.unlearnedCount() - moving;
    for (std::int32_t i = 0; i < moving; ++i)
        moved[static_cast<std::size_t>(i)] = first + i;
    focusOn(std::move(moved), {first, current.column});
}

void EditorSession::find(Cell from, std::string_view textUtf8, FindDirection direction) {
    if (from.row < 0)
        from = {0, Column::Question};
    const auto found = findCell(document_, from, textUtf8, direction);
    if (!found) {
        say("「" + std::string(textUtf8) + "」は見つかりませんでした。");
        return;
    }
    focusOn({}, *found);
    view_.statusCleared = true;
    ++view_.statusSerial;
}

void EditorSession::check() {
    view_.problems = checkDocument(document_);
    view_.problemsShown = true;
    view_.problemsStale = false;
    ++view_.problemsSerial;
}

} // namespace deck
