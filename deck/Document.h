#pragma once

#include "Cell.h"
#include "core/Errors.h"
#include "core/LineList.h"
#include "core/SharedDeck.h"
#include "core/TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace imports {
class ImportPreview;
}

namespace deck {

class Edit;

// What an edit of a text did to it beyond taking it.
struct TextChange {
    // A line break (CR, LF or CR LF) became a space: a deck line cannot hold one.
    bool lineBreaksReplaced = false;
};

// A character the target encoding cannot hold, where it stands.
struct UnencodableCharacter {
    // The card, or nullopt for the header (the title).
    std::optional<Cell> cell;
    // The character itself, as UTF-8.
    std::string character;
};

// A deck as the editor sees it: a header (title, unlearned count, font size) and the cards,
// with the unlearned ones (rows [0, unlearnedCount())) above the boundary. The lines stay the
// bytes they were read as, in the lines of a core::SharedDeck, so a deck costs little more than
// its file and untouched cards are written back byte for byte; only cellText() decodes, one cell
// at a time. The shared deck may be the one the drill and the other windows work on: the
// document tells it of every edit, and its owner hands it what the others changed
// (changedElsewhere).
//
// Every change goes through an edit that can be undone and redone. The count line is the
// document's own: no edit types it, every edit that moves the boundary rewrites it. A change
// made in another window closes the undo history: what came before it can no longer be undone,
// since its lines may have moved under it.
//
// Texts come in and go out as UTF-8. A text typed into a Shift-JIS deck is stored in Shift-JIS
// when every character of it has a code there; otherwise it is kept as typed until a save,
// which lists such characters (unencodable()) before writing anything.
class Document {
public:
    static constexpr std::int32_t kMinFontSize = core::deck_layout::kMinFontSize;
    static constexpr std::int32_t kMaxFontSize = core::deck_layout::kMaxFontSize;
    static constexpr std::int32_t kNewFontSize = 12;
    // The title of a new deck.
    static constexpr std::string_view kNewTitle = "新しいデッキ";
    // The description of a change of the title.
    static constexpr std::string_view kTitleEdit = "タイトルの変更";
    static constexpr std::string_view kFontSizeEdit = "文字サイズの変更";

    // An empty Shift-JIS deck without a file.
    Document();
    // The document over a shared deck; an empty one (no deck loaded yet) gets a new deck's
    // header. A header or last card cut short, or a count line that is no plain count, is made
    // whole at once, and the other windows are told.
    explicit Document(std::shared_ptr<core::SharedDeck> deck);
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;

    // Reads a deck file as the drill loads it; raises core's errors (EFOpenError, EReadError,
    // ELineLimitError) with their messages. A file of fewer than three lines, or one whose last
    // card is cut short, is filled up with empty lines, and a count line that is no plain count
    // of the cards becomes one; as in the drill, nothing from a NUL byte on is read
    // (nulIgnored()). The deck check names all of these.
    static Document open(const std::filesystem::path& path);
    // A deck held in memory (the drill's), with the file it came from and the encoding it was
    // read in. The lines' bytes are shared with the list handed in, not copied.
    static Document fromLines(core::LineList lines, std::filesystem::path path,
                              core::TextEncoding encoding);
    // The cards of an import as a new deck, saved in the import's deckEncoding(), with the given
    // title: all unlearned at font size 12, unless the source's headers (as this program's export
    // writes them) say how many are unlearned and a font size from 9 to 28. A preview handed over
    // with std::move gives its lines without a copy.
    static Document fromImport(imports::ImportPreview preview, std::string_view titleUtf8);

    // Puts other lines into the shared deck, each as the other windows then see them: the file's
    // (raises core's errors and changes nothing on failure), a new deck's, or an import's as a
    // new deck that counts as unsaved.
    void openFile(const std::filesystem::path& path);
    void replaceWithNew();
    void replaceWithImport(imports::ImportPreview preview, std::string_view titleUtf8);
    // Another window changed the shared deck: the document takes in what it did.
    void changedElsewhere(core::SharedDeck::Change change);

    const std::shared_ptr<core::SharedDeck>& sharedDeck() const noexcept { return deck_; }
    // The document's token as a writer of the shared deck.
    core::SharedDeck::Writer writer() const noexcept { return writerToken_.get(); }

    // The file the deck was read from or last saved to; empty for a new deck.
    const std::filesystem::path& path() const noexcept { return deck_->path(); }
    // The encoding a save keeps unless told otherwise: the one the deck was read in or last
    // saved in. A save in another encoding reads the file back, so the lines are always held in
    // this one.
    core::TextEncoding encoding() const noexcept { return deck_->encoding(); }
    core::TextEncoding heldEncoding() const noexcept { return deck_->encoding(); }

    std::int32_t cardCount() const noexcept;
    std::int32_t unlearnedCount() const noexcept { return unlearned_; }
    std::string title() const;
    // The font-size line as the drill reads it; it may lie outside 9 to 28 in a deck read from
    // a file, and the check names that.
    std::int32_t fontSize() const;
    // One cell as UTF-8 for the screen. Bytes that do not decode show as U+FFFD.
    std::string cellText(Cell cell) const;

    // True when the file opened held a NUL byte: what stood from it on is not in the deck, and
    // a save over the file would drop it.
    bool nulIgnored() const noexcept { return deck_->nulIgnored(); }
    // The count line as the file or the drill had it, when it was no plain count of the cards and
    // the document wrote its own; nullopt once a save has written the document's.
    const std::optional<core::Text>& countLineAsRead() const noexcept { return countLineAsRead_; }
    // The empty lines added to make a header or a last card that was cut short whole; 0 once a
    // save has written them.
    std::int32_t linesFilledUp() const noexcept { return linesFilledUp_; }

    // True when the deck differs from what was opened or last saved, by an edit here or a change
    // in another window (undo back to that point makes it false again), or is an import not yet
    // saved.
    bool isModified() const noexcept;

    // Edits. Each is recorded for undo with a short Japanese description. A row or cell outside
    // the deck raises core::EStringListError and changes nothing.
    TextChange setCell(Cell cell, std::string_view textUtf8);
    TextChange setTitle(std::string_view textUtf8);
    // Raises std::out_of_range outside 9 to 28.
    void setFontSize(std::int32_t size);
    // An empty card at the end of the unlearned rows; returns its row.
    std::int32_t addCard();
    // An empty card before row (row == cardCount() appends); it joins the side of the boundary
    // that the card it is put before is on (the learned side at the end of the deck).
    void insertCard(std::int32_t row);
    // Deletes the given rows (any order, duplicates ignored) as one edit.
    void deleteRows(std::vector<std::int32_t> rows);
    // Up swaps a row with the one above it, down with the one below. The boundary counts as a
    // step of its own: the last unlearned row moved down becomes the first learned row, and the
    // first learned row moved up the last unlearned one, without passing another card. Returns
    // the row the card stands in afterwards (unchanged at either end of the deck).
    std::int32_t moveRowUp(std::int32_t row);
    std::int32_t moveRowDown(std::int32_t row);
    // The unlearned ones among the rows move behind the learned cards, in their order, as the
    // drill's memorised command moves a card.
    void moveToLearned(std::vector<std::int32_t> rows);
    // The learned ones among the rows move to the end of the unlearned rows, in their order.
    void moveToUnlearned(std::vector<std::int32_t> rows);
    // The preview's cards, appended behind the unlearned rows as unlearned cards, as one edit.
    void appendCards(const imports::ImportPreview& preview);
    // The deck becomes the given lines (a whole deck in the held encoding, such as a merge with a
    // conflict copy makes) as one edit with the given description. Only the run of cards from the
    // first to the last that differ is taken out and put in, so the edit holds little more than
    // what changed; the count line is the document's own, set from the lines' count.
    void replaceCards(const core::LineList& source, std::string description);

    bool canUndo() const noexcept;
    bool canRedo() const noexcept;
    // The description of the edit an undo or redo would take back or do again ("" if none).
    std::string undoText() const;
    std::string redoText() const;
    void undo();
    void redo();
    // The edit an undo would take back, and the one a redo would do again; nullptr for none.
    const Edit* lastDone() const noexcept { return done_ > 0 ? edits_[done_ - 1].get() : nullptr; }
    const Edit* nextToRedo() const noexcept {
        return done_ < edits_.size() ? edits_[done_].get() : nullptr;
    }

    // Every character of the deck that target cannot hold, in deck order, found before a save
    // writes anything.
    std::vector<UnencodableCharacter> unencodable(core::TextEncoding target) const;
    // True when target holds every character of the cell: the table marks the cells that a save
    // in the deck's encoding could not write while the user types.
    bool cellFits(Cell cell, core::TextEncoding target) const;
    // Every character target cannot hold that has a usual substitute (Substitute.h) becomes it,
    // as one edit; returns the number of lines changed (0: no edit made).
    std::int32_t substituteUnencodable(core::TextEncoding target);
    // Writes the deck to path in target through the program's safe save, so a failure leaves the
    // file as it was. Unencodable characters raise EncodingError and nothing is written. On
    // success the deck belongs to path and target and is no longer modified; on failure
    // nothing about the document changes.
    void save(const std::filesystem::path& path, core::TextEncoding target);
    // The bytes a save to target would write.
    std::string text(core::TextEncoding target) const;

    // The lines as the deck file holds them, for the drill and the check: header, then three
    // lines a card. Lines typed with characters the encoding lacks are not valid file bytes;
    // use text() or save() for a file.
    const core::LineList& lines() const noexcept { return deck_->lines(); }

private:
    friend class Edit;

    // The lines open for change: only while editLines runs its work.
    core::LineList& lines_() noexcept { return *editing_; }
    // Runs work with the lines open for change; the shared deck tells the other windows once it
    // is done. Work that returns false left the lines as they were, and nobody is told. Within
    // work, another editLines runs its own work as part of it.
    template <typename Work> void editLines(Work work);
    bool needsMakingWhole() const;
    void changeFontSize(std::int32_t size);
    void makeWhole();
    // Takes the shared deck's lines as they now are: made whole, the boundary read, the undo
    // history closed. Tells the other windows when making whole changed a line.
    void takeLines();
    void closeHistory();
    // After an undo or redo: the other windows are told, and the deck is unmodified again at the
    // state last saved.
    void historyStepTaken();
    void checkRow(std::int32_t row) const;
    // Builds one edit by running its steps; an edit that fails midway is taken back whole.
    // Defined in Document.cpp, and made there for std::function<void(Edit&)>: the builder of
    // an edit made in another file.
    template <typename Build> void change(std::string description, Build build);
    TextChange putText(std::int32_t line, std::string_view textUtf8, std::string description);

    std::shared_ptr<core::SharedDeck> deck_;
    core::LineList* editing_ = nullptr;
    // Its address stays while the document moves.
    std::unique_ptr<const char> writerToken_ = std::make_unique<const char>('\0');
    std::optional<core::Text> countLineAsRead_;
    std::int32_t linesFilledUp_ = 0;
    std::int32_t unlearned_ = 0;
    std::vector<std::unique_ptr<Edit>> edits_;
    // Edits [0, done_) are in effect; the rest can be redone.
    std::size_t done_ = 0;
    // The value done_ had at the last open or save; nullopt once that state cannot come back.
    std::optional<std::size_t> saved_ = 0;
};

// A save refused because a character has no code in the target encoding.
class EncodingError : public core::Exception {
public:
    EncodingError(const UnencodableCharacter& first, core::TextEncoding target);
};

// The deck's messages name encodings as every layer does.
using core::encodingName;

} // namespace deck
