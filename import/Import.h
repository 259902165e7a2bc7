#pragma once

#include "HeaderKeys.h"
#include "ImportError.h"
#include "core/LineList.h"
#include "core/SafeFile.h"
#include "core/TextCodec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

enum class Separator { Detect, Tab, Comma };
// Whether the first row names the columns rather than holding a card.
enum class HeaderRow { Detect, Yes, No };

struct ImportOptions {
    Separator separator = Separator::Detect;
    HeaderRow headerRow = HeaderRow::Detect;
};

// A file of a million mended rows is reported by this many of its rows and a last note with a
// count of the rest; whoever shows the notes shows them all.
inline constexpr std::size_t kImportNotesKept = 1000;

// What happened to one row of the source on its way to a card.
struct ImportNote {
    // The source's line where the row starts, counted from 1.
    std::int64_t line = 0;
    enum class Kind { Changed, Skipped } kind = Kind::Changed;
    // Why, in Japanese.
    std::string message;
};

class NoteTable;
struct SourceCharacters;
class LookAside;

// Which fields of another program's notes become a card's question, answer and explanation,
// counted from 0; kNoField leaves the column empty.
struct FieldChoice {
    static constexpr std::int32_t kNoField = -1;
    std::int32_t question = 0;
    std::int32_t answer = 1;
    std::int32_t explanation = 2;
    bool operator==(const FieldChoice&) const = default;
};

// The cards a text file would give, before they become a deck: tab- or comma-separated text
// (RFC 4180 quoting) in UTF-8 (with or without BOM) or Shift-JIS, two or three columns
// (question, answer, explanation), optional leading "#key:value" lines, fields of simple HTML,
// an optional first row of column names. The cards stay bytes in the source's encoding;
// cellText() decodes one for the screen. What it gives passes the deck check: a row without a
// question is skipped and reported.
class ImportPreview {
public:
    // Raises ImportError for a source that gives no deck at all (empty, binary, UTF-16, an
    // unterminated quote, bytes that do not decode, no row that makes a card), naming the row
    // or the cause.
    static ImportPreview parse(std::string_view bytes, ImportOptions options = {});
    // The same for a file read whole, whose buffer the cards keep as their own: a field taken as
    // it stands is not copied. started, where given, is a look at its characters the read began.
    static ImportPreview parse(core::FileBytes source, ImportOptions options = {},
                               LookAside* started = nullptr);
    // The same source read again with other options; its buffer is shared, not copied.
    ImportPreview parsedAgain(ImportOptions options) const { return parse(source_, options); }

    // The cards of another program's notes (a package or a database), one a note, with the
    // fields chosen for the columns. Notes that make no card are reported: cloze notes, notes
    // whose question is empty or only a picture or a sound.
    static ImportPreview fromNotes(std::shared_ptr<const NoteTable> notes, FieldChoice choice = {});

    // The lines start with kRoomInFront empty ones, room for a taker's own lines (a deck's
    // header) so that the cards need not move; then three lines a card: question, answer,
    // explanation.
    static constexpr std::int32_t kRoomInFront = 3;
    static constexpr std::int32_t kLinesPerCard = 3;

    std::int32_t cardCount() const noexcept {
        return (lines_.count() - kRoomInFront) / kLinesPerCard;
    }
    // One field of a card (column 0 to 2) as held, in encoding(); raises EStringListError for a
    // card or column outside.
    std::string_view field(std::int32_t card, std::int32_t column) const;
    // The same field as a text that shares the preview's bytes rather than copying them.
    core::Text sharedField(std::int32_t card, std::int32_t column) const;
    // The same as UTF-8 for the screen.
    std::string cellText(std::int32_t card, std::int32_t column) const;
    const std::vector<ImportNote>& notes() const noexcept { return notes_; }
    core::TextEncoding encoding() const noexcept { return encoding_; }
    // The encoding a new deck of these cards is saved in: the one this program's export names,
    // else Shift-JIS when it holds every character, else UTF-8.
    core::TextEncoding deckEncoding() const noexcept { return deckEncoding_; }
    // Which encoding the new deck gets and why, in Japanese, for the user.
    std::string deckEncodingSummary() const;
    // The encoding the user chose for the new deck over the one deckEncoding() would give.
    void chooseDeckEncoding(core::TextEncoding encoding) noexcept { deckEncoding_ = encoding; }
    // The separator the rows were split at.
    Separator separator() const noexcept { return separator_; }
    // Whether the first row was taken as column names (and skipped).
    bool firstRowIsHeader() const noexcept { return firstRowIsHeader_; }
    // The "#deck:" header's value as UTF-8, or "".
    const std::string& deckName() const noexcept { return deckName_; }
    // The "#unlearned:" and "#font size:" headers' values, where they hold a plain number.
    std::optional<std::int32_t> unlearnedCount() const noexcept { return unlearnedCount_; }
    std::optional<std::int32_t> fontSize() const noexcept { return fontSize_; }
    // The lines handed over without a copy (kRoomInFront empty lines, then the cards'); the
    // preview has no cards after.
    core::LineList takeLines() noexcept { return std::move(lines_); }

    // For cards from notes: what they came from ("Anki パッケージ"), the names of the fields a
    // column may take (those of the note type most notes have, then "フィールド N" for more
    // fields of other types), and the fields taken; another choice makes the cards again.
    // Empty and without effect for a text file.
    std::string_view noteSource() const noexcept;
    std::vector<std::string> fieldNames() const;
    FieldChoice fieldChoice() const noexcept { return fieldChoice_; }
    void chooseFields(FieldChoice choice);

private:
    std::int32_t lineOfField(std::int32_t card, std::int32_t column) const;
    // parse() once the source is known to be no empty file or UTF-16; known, when its
    // characters were looked at already.
    static ImportPreview parseText(core::FileBytes source, ImportOptions options,
                                   LookAside* started, const SourceCharacters* known = nullptr);

    core::FileBytes source_;
    core::LineList lines_;
    std::vector<ImportNote> notes_;
    core::TextEncoding encoding_ = core::TextEncoding::Utf8;
    core::TextEncoding deckEncoding_ = core::TextEncoding::ShiftJis;
    bool deckEncodingExported_ = false;
    // The first character that keeps the deck from Shift-JIS, as UTF-8.
    std::string notInShiftJis_;
    Separator separator_ = Separator::Tab;
    bool firstRowIsHeader_ = false;
    std::string deckName_;
    std::optional<std::int32_t> unlearnedCount_;
    std::optional<std::int32_t> fontSize_;
    std::shared_ptr<const NoteTable> noteTable_;
    FieldChoice fieldChoice_;
};

} // namespace imports
