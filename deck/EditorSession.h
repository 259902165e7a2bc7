#pragma once

#include "CardTextObserver.h"
#include "Document.h"
#include "EditorDialogs.h"
#include "EditorView.h"
#include "Find.h"
#include "core/SharedDeck.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace deck {

// The deck editor without its window: it owns the document over the shared deck and decides
// every command's course, the questions in its middle included: how a save goes (a change made
// outside the program, a NUL byte in the file, characters the encoding cannot hold), what an
// import targets and which rows end selected, where moved cards end up, what the check lists.
// Each command leaves view() showing its result; the window copies that onto its widgets and
// hands the session what the user did. Errors a command does not expect pass to the caller.
class EditorSession {
public:
    // The session works on the given shared deck (the drill's), or on a new deck of its own.
    explicit EditorSession(EditorDialogs& dialogs,
                           std::shared_ptr<core::SharedDeck> deck = nullptr);
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    const Document& document() const noexcept { return document_; }
    // Told of every card whose question or answer a command changes, and of every card it moves
    // across the unlearned count or deletes; none by default.
    void setCardTextObserver(CardTextObserver* observer) noexcept { cardTextObserver_ = observer; }
    const EditorView& view() const noexcept { return view_; }

    void newDeck();
    void openDeck();
    // False when the deck was not written (cancelled, or it failed and the user was told).
    bool save();
    bool saveAs();
    void importCards();
    void exportCards();
    void undo();
    void redo();
    void setCell(Cell cell, std::string_view textUtf8);
    void setTitle(std::string_view textUtf8);
    void setFontSize(std::int32_t size);
    void addCard();
    // An empty card before the current row, or at the end without one (row < 0).
    void insertCard(std::int32_t currentRow);
    void deleteCards(const std::vector<std::int32_t>& rows, Cell current);
    void moveCardUp(Cell current);
    void moveCardDown(Cell current);
    void moveToLearned(const std::vector<std::int32_t>& rows, Cell current);
    void moveToUnlearned(const std::vector<std::int32_t>& rows, Cell current);
    void find(Cell from, std::string_view textUtf8, FindDirection direction);
    // The deck becomes a merge's lines as one edit, undone like any other.
    void takeMerge(const core::LineList& merged, std::string description);
    // Lists what is wrong with the deck as it is in memory, with what reading its file found.
    void check();
    // Asks about unsaved changes before the deck is set aside; false when the user chose to
    // stay (or a save failed).
    bool maySetDeckAside();

    // The name the window and its questions call the deck by.
    std::string deckName() const;

private:
    bool saveTo(const std::filesystem::path& path);
    // Shows the document after its lines were replaced altogether.
    void showReplaced();
    // Shows the document after an edit: rows from firstRow on may have changed.
    void showEdit(std::int32_t firstRow);
    void refreshHeader();
    void focusOn(std::vector<std::int32_t> rows, Cell current, bool edit = false);
    void say(std::string status);
    void takeChangeElsewhere(core::SharedDeck::Change change);
    // Tells the observer which cards' sides the edit just done (or undone) changed. Returns what
    // went wrong there, already said in the status ("" when nothing did).
    std::string tellCardTexts(const Edit* edit, bool undone);
    // Tells the observer which cards the edit just done (or undone) moved across the unlearned
    // count, took out of the deck or brought into it; nothing where no edit was made since
    // lastBefore, the edit done before the command.
    void tellCardMoves(const Edit* edit, bool undone, const Edit* lastBefore = nullptr);

    EditorDialogs& dialogs_;
    Document document_;
    // Where the last deck came from or went to: a new deck's save starts there.
    std::filesystem::path lastFolder_;
    EditorView view_;
    core::SharedDeck::Subscription subscription_;
    CardTextObserver* cardTextObserver_ = nullptr;
};

} // namespace deck
