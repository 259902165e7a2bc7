// The cards of another program's notes: ImportPreview's members for a package or a database.

#include "Html.h"
#include "Import.h"
#include "ImportedLines.h"
#include "NoteTable.h"

#include <algorithm>
#include <array>
#include <limits>

namespace deck {

namespace {

// As for a text file: the first notes are named, the rest counted.
constexpr std::size_t kNotesShown = 1000;

std::string_view nthField(std::string_view fields, std::int32_t n) {
    if (n < 0)
        return {};
    for (std::int32_t field = 0; field < n; ++field) {
        const std::size_t separator = fields.find(NoteTable::kFieldSeparator);
        if (separator == std::string_view::npos)
            return {};
        fields.remove_prefix(separator + 1);
    }
    return fields.substr(0, fields.find(NoteTable::kFieldSeparator));
}

bool containsNoCase(std::string_view text, std::string_view lowerNeedle) {
    const auto hit =
        std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                    [](char byte, char wanted) {
                        return (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte) == wanted;
                    });
    return hit != text.end();
}

// A field made plain text for one line of a deck.
struct PlainField {
    // A view of the note's own bytes when nothing needed changing, else of `written`.
    std::string_view text;
    std::string written;
    bool mediaDropped = false;
    bool lineBreaksReplaced = false;
};

void dropSoundReferences(std::string& text) {
    for (std::size_t at = text.find("[sound:"); at != std::string::npos;
         at = text.find("[sound:", at)) {
        const std::size_t end = text.find(']', at);
        if (end == std::string::npos)
            break;
        text.erase(at, end + 1 - at);
    }
}

// The bytes that may start markup, a media reference or a line break.
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const unsigned char byte : std::string_view("<&[\r\n"))
        special[byte] = true;
    return special;
}();

bool isPlain(std::string_view field) {
    return std::none_of(field.begin(), field.end(),
                        [](char byte) { return kSpecialBytes[static_cast<unsigned char>(byte)]; });
}

void makePlain(std::string_view field, PlainField& out) {
    out.mediaDropped = false;
    out.lineBreaksReplaced = false;
    // Most fields hold no markup, media or line break and are taken as they stand.
    if (isPlain(field)) {
        out.text = field;
        return;
    }
    out.mediaDropped =
        field.find("[sound:") != std::string_view::npos || containsNoCase(field, "<img");
    out.written =
        looksLikeHtml(field) ? htmlToText(field, core::TextEncoding::Utf8) : std::string(field);
    dropSoundReferences(out.written);
    for (char& byte : out.written) {
        if (byte == '\r' || byte == '\n') {
            byte = ' ';
            out.lineBreaksReplaced = true;
        }
    }
    const std::size_t first = out.written.find_first_not_of(' ');
    const std::size_t last = out.written.find_last_not_of(' ');
    out.text = first == std::string::npos
                   ? std::string_view()
                   : std::string_view(out.written).substr(first, last + 1 - first);
}

class Report {
public:
    void add(std::int64_t note, ImportNote::Kind kind, std::string message) {
        if (notes_.size() < kNotesShown)
            notes_.push_back({note, kind, std::move(message)});
        else
            ++notShown_;
    }
    std::vector<ImportNote> take(std::int64_t lastNote) {
        if (notShown_ > 0)
            notes_.push_back(
                {lastNote, ImportNote::Kind::Changed,
                 "ほかに " + std::to_string(notShown_) + " 件のノートを直すか飛ばしました"});
        return std::move(notes_);
    }

private:
    std::vector<ImportNote> notes_;
    std::size_t notShown_ = 0;
};

} // namespace

ImportPreview ImportPreview::fromNotes(std::shared_ptr<const NoteTable> notes, FieldChoice choice) {
    if (notes->notes.empty() && notes->dropped.empty())
        throw ImportError(notes->sourceKind + "にノートが 1 つもありません");
    ImportPreview preview;
    preview.encoding_ = core::TextEncoding::Utf8;
    preview.noteTable_ = std::move(notes);
    preview.chooseFields(choice);
    if (preview.cardCount() == 0) {
        const std::string why =
            preview.notes_.empty() ? std::string() : "（" + preview.notes_.front().message + "）";
        throw ImportError("カードにできるノートがありません" + why);
    }
    return preview;
}

void ImportPreview::chooseFields(FieldChoice choice) {
    if (!noteTable_)
        return;
    fieldChoice_ = choice;
    const NoteTable& table = *noteTable_;
    // The lines view the table's text, which the preview and then the deck keep alive.
    ImportedLines out(std::shared_ptr<const char[]>(noteTable_, table.text.data()),
                      table.text.size(), 3 * (table.notes.size() + 1));
    for (int line = 0; line < 3; ++line)
        out.addEmpty();
    Report report;
    auto dropped = table.dropped.begin();
    const auto reportDroppedBefore = [&](std::int64_t number) {
        for (; dropped != table.dropped.end() && dropped->note < number; ++dropped)
            report.add(dropped->note, ImportNote::Kind::Skipped, dropped->message);
    };
    const std::array<std::int32_t, 3> columns{choice.question, choice.answer, choice.explanation};
    std::array<PlainField, 3> plain;
    std::int64_t lastNote = 0;
    for (const NoteTable::Note& note : table.notes) {
        reportDroppedBefore(note.number);
        lastNote = note.number;
        if (note.type != NoteTable::kUnknownType &&
            table.types[static_cast<std::size_t>(note.type)].cloze) {
            report.add(note.number, ImportNote::Kind::Skipped,
                       "穴埋め（クローズ）のノートは取り込みません");
            continue;
        }
        const std::string_view fields = table.fieldsOf(note);
        bool readable = true;
        for (std::size_t column = 0; column < columns.size() && readable; ++column) {
            const std::string_view field = nthField(fields, columns[column]);
            readable = core::isValidUtf8(field);
            makePlain(field, plain[column]);
        }
        if (!readable) {
            report.add(note.number, ImportNote::Kind::Skipped,
                       "UTF-8 として読めないバイトがあります");
            continue;
        }
        if (plain[0].text.empty()) {
            report.add(note.number, ImportNote::Kind::Skipped,
                       plain[0].mediaDropped
                           ? "問題が画像か音声だけです（画像と音声は取り込みません）"
                           : "問題が空です");
            continue;
        }
        bool mediaDropped = false;
        bool lineBreaksReplaced = false;
        for (const PlainField& field : plain) {
            out.addField(field.text);
            mediaDropped = mediaDropped || field.mediaDropped;
            lineBreaksReplaced = lineBreaksReplaced || field.lineBreaksReplaced;
        }
        if (mediaDropped)
            report.add(note.number, ImportNote::Kind::Changed, "画像と音声は取り込みません");
        if (lineBreaksReplaced)
            report.add(note.number, ImportNote::Kind::Changed,
                       "フィールドの中の改行を空白にしました");
    }
    reportDroppedBefore(std::numeric_limits<std::int64_t>::max());
    if (!table.dropped.empty())
        lastNote = std::max(lastNote, table.dropped.back().note);
    notes_ = report.take(lastNote);
    lines_ = out.take();
}

std::string_view ImportPreview::noteSource() const noexcept {
    return noteTable_ ? std::string_view(noteTable_->sourceKind) : std::string_view();
}

std::vector<std::string> ImportPreview::fieldNames() const {
    if (!noteTable_)
        return {};
    const NoteTable& table = *noteTable_;
    std::vector<std::size_t> uses(table.types.size());
    for (const NoteTable::Note& note : table.notes) {
        if (note.type != NoteTable::kUnknownType)
            ++uses[static_cast<std::size_t>(note.type)];
    }
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t widest = 0;
    std::size_t mostUsed = kNone;
    for (std::size_t type = 0; type < uses.size(); ++type) {
        if (uses[type] == 0 || table.types[type].cloze)
            continue;
        widest = std::max(widest, table.types[type].fieldNames.size());
        if (mostUsed == kNone || uses[type] > uses[mostUsed])
            mostUsed = type;
    }
    std::vector<std::string> names =
        mostUsed != kNone ? table.types[mostUsed].fieldNames : std::vector<std::string>();
    // Notes of another type may have more fields.
    while (names.size() < widest)
        names.push_back("フィールド " + std::to_string(names.size() + 1));
    return names;
}

} // namespace deck
