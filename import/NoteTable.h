#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

// A kind of note of another flashcard program: its fields by name, in their order.
struct NoteType {
    std::string name;
    std::vector<std::string> fieldNames;
    // A cloze type's cards hide parts of one text; they make no question/answer pair.
    bool cloze = false;
};

// The notes read from another program's package or database, before fields are chosen for the
// three columns. Each field is made plain text for one line of a deck as it is read (markup and
// references as the text import reads them, media references dropped, line breaks made spaces),
// and all of them are one text, a note's fields split by the unit separator (0x1f) as that
// program stores them. A choice of fields then takes views of that text, without a copy, however
// often the user chooses again: reading and choosing 100,000 notes took 65 ms when each choice
// made the fields plain and copied them, 41 ms so.
class NoteTable {
public:
    static constexpr char kFieldSeparator = '\x1f';
    static constexpr std::int32_t kUnknownType = -1;
    // A card's fields are a few lines at most; a note past this is hostile or no flashcard.
    static constexpr std::size_t kLargestNote = std::size_t{1} << 20;

    struct Note {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
        // An index into types(), or kUnknownType for a note whose type the source lacks.
        std::int32_t type = 0;
        // The note's place in the source, from 1, by which reports name it.
        std::int32_t number = 0;
        // Bit n for field n (the last bit for every field past it): what making it plain did.
        std::uint32_t mediaDropped = 0;
        std::uint32_t lineBreaksReplaced = 0;
        // Not UTF-8, or holding a NUL.
        std::uint32_t unreadable = 0;
    };
    struct Dropped {
        std::int32_t note;
        std::string message;
    };

    explicit NoteTable(std::string sourceKind);

    // Room for the notes of a source whose fields hold at most `textBytes`, so the table is
    // filled without moving it, on huge pages: the read of 100,000 notes took 77 ms growing the
    // table as it filled, 32 ms so.
    void reserve(std::size_t textBytes);
    std::int32_t addType(NoteType type);
    NoteType& type(std::int32_t index) { return types_[static_cast<std::size_t>(index)]; }
    // Adds a note whose fields are joined by the unit separator, or names it among the dropped
    // ones when it is too large.
    void addNote(std::int32_t type, std::string_view fields);

    // The name the source gives its cards' deck (empty where it names none), one line of UTF-8
    // at most kLongestDeckName bytes: the new deck's title.
    static constexpr std::size_t kLongestDeckName = 200;
    void setDeckName(std::string_view name);
    const std::string& deckName() const noexcept { return deckName_; }

    // What the notes came from, in Japanese, for the preview's summary ("Anki パッケージ").
    const std::string& sourceKind() const noexcept { return sourceKind_; }
    const std::vector<NoteType>& types() const noexcept { return types_; }
    const std::vector<Note>& notes() const noexcept { return notes_; }
    // Notes left out as they were read, in the order of their places.
    const std::vector<Dropped>& dropped() const noexcept { return dropped_; }
    const std::string& text() const noexcept { return text_; }
    std::string_view fieldsOf(const Note& note) const {
        return std::string_view(text_).substr(note.offset, note.length);
    }
    // The bit of a note's masks that stands for field n.
    static std::uint32_t fieldBit(std::int32_t field) {
        return std::uint32_t{1} << std::min<std::int32_t>(field, 31);
    }

private:
    std::string sourceKind_;
    std::string deckName_;
    std::vector<NoteType> types_;
    std::vector<Note> notes_;
    std::vector<Dropped> dropped_;
    std::string text_;
    std::int32_t read_ = 0;
};

} // namespace imports
