// The cards of another program's notes: ImportPreview's members for a package or a database.

#include "Import.h"
#include "ImportNoteList.h"
#include "ImportedLines.h"
#include "NoteTable.h"

#include <algorithm>
#include <array>
#include <limits>

namespace imports {

namespace {

// As for a text file: the first notes are named, the rest counted.

// The chosen fields of a note, found in one pass over it; a field the note lacks is empty.
std::array<std::string_view, 3> chosenFields(std::string_view fields,
                                             const std::array<std::int32_t, 3>& columns,
                                             std::int32_t lastChosen) {
    std::array<std::string_view, 3> chosen{};
    for (std::int32_t field = 0; field <= lastChosen; ++field) {
        const std::size_t end = fields.find(NoteTable::kFieldSeparator);
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (columns[column] == field)
                chosen[column] = fields.substr(0, end);
        }
        if (end == std::string_view::npos)
            break;
        fields.remove_prefix(end + 1);
    }
    return chosen;
}

} // namespace

ImportPreview ImportPreview::fromNotes(std::shared_ptr<const NoteTable> notes, FieldChoice choice) {
    if (notes->notes().empty() && notes->dropped().empty())
        throw ImportError(notes->sourceKind() + "にノートが 1 つもありません");
    ImportPreview preview;
    // Another program's notes hold any character: the deck keeps them as they are.
    preview.encoding_ = core::TextEncoding::Utf8;
    preview.deckEncoding_ = core::TextEncoding::Utf8;
    preview.deckName_ = notes->deckName();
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
    ImportedLines out(std::shared_ptr<const char[]>(noteTable_, table.text().data()),
                      table.text().size(), kLinesPerCard * table.notes().size() + kRoomInFront);
    for (int line = 0; line < kRoomInFront; ++line)
        out.addEmpty();
    ImportNoteList report("件のノート");
    auto dropped = table.dropped().begin();
    const auto reportDroppedBefore = [&](std::int64_t number) {
        for (; dropped != table.dropped().end() && dropped->note < number; ++dropped)
            report.add(dropped->note, ImportNote::Kind::Skipped, dropped->message);
    };
    const std::array<std::int32_t, 3> columns{choice.question, choice.answer, choice.explanation};
    std::uint32_t chosen = 0;
    for (const std::int32_t column : columns) {
        if (column != FieldChoice::kNoField)
            chosen |= NoteTable::fieldBit(column);
    }
    const std::int32_t lastChosen = *std::max_element(columns.begin(), columns.end());
    std::int64_t lastNote = 0;
    for (const NoteTable::Note& note : table.notes()) {
        reportDroppedBefore(note.number);
        lastNote = note.number;
        if (note.type != NoteTable::kUnknownType &&
            table.types()[static_cast<std::size_t>(note.type)].cloze) {
            report.add(note.number, ImportNote::Kind::Skipped,
                       "穴埋め（クローズ）のノートは取り込みません");
            continue;
        }
        if ((note.unreadable & chosen) != 0) {
            report.add(note.number, ImportNote::Kind::Skipped,
                       "読めないバイト（UTF-8 でないバイトか NUL）があります");
            continue;
        }
        const std::array<std::string_view, 3> fields =
            chosenFields(table.fieldsOf(note), columns, lastChosen);
        if (fields[0].empty()) {
            const bool media = choice.question != FieldChoice::kNoField &&
                               (note.mediaDropped & NoteTable::fieldBit(choice.question)) != 0;
            report.add(note.number, ImportNote::Kind::Skipped,
                       media ? "問題が画像か音声だけです（画像と音声は取り込みません）"
                             : "問題が空です");
            continue;
        }
        for (const std::string_view field : fields)
            out.addField(field);
        if ((note.mediaDropped & chosen) != 0)
            report.add(note.number, ImportNote::Kind::Changed, "画像と音声は取り込みません");
        if ((note.lineBreaksReplaced & chosen) != 0)
            report.add(note.number, ImportNote::Kind::Changed,
                       "フィールドの中の改行を空白にしました");
    }
    reportDroppedBefore(std::numeric_limits<std::int64_t>::max());
    if (!table.dropped().empty())
        lastNote = std::max<std::int64_t>(lastNote, table.dropped().back().note);
    notes_ = report.take(lastNote);
    lines_ = out.take();
    // A deck of ASCII alone reads back as Shift-JIS, as every deck without a character of UTF-8's
    // own does: it is announced so, not as the UTF-8 deck notes otherwise make.
    bool ascii = true;
    for (std::int32_t line = kRoomInFront; ascii && line < lines_.count(); ++line) {
        const std::string_view text = lines_.peek(line);
        ascii = std::all_of(text.begin(), text.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
    }
    deckEncoding_ = ascii ? core::TextEncoding::ShiftJis : core::TextEncoding::Utf8;
}

std::string_view ImportPreview::noteSource() const noexcept {
    return noteTable_ ? std::string_view(noteTable_->sourceKind()) : std::string_view();
}

std::vector<std::string> ImportPreview::fieldNames() const {
    if (!noteTable_)
        return {};
    const NoteTable& table = *noteTable_;
    const std::vector<NoteType>& types = table.types();
    std::vector<std::size_t> uses(types.size());
    for (const NoteTable::Note& note : table.notes()) {
        if (note.type != NoteTable::kUnknownType)
            ++uses[static_cast<std::size_t>(note.type)];
    }
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t widest = 0;
    std::size_t mostUsed = kNone;
    for (std::size_t type = 0; type < uses.size(); ++type) {
        if (uses[type] == 0 || types[type].cloze)
            continue;
        widest = std::max(widest, types[type].fieldNames.size());
        if (mostUsed == kNone || uses[type] > uses[mostUsed])
            mostUsed = type;
    }
    std::vector<std::string> names =
        mostUsed != kNone ? types[mostUsed].fieldNames : std::vector<std::string>();
    // Notes of another type may have more fields.
    while (names.size() < widest)
        names.push_back("フィールド " + std::to_string(names.size() + 1));
    return names;
}

} // namespace imports
