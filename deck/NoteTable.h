#pragma once

#include "core/HugePages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace deck {

// A kind of note of another flashcard program: its fields by name, in their order.
struct NoteType {
    std::string name;
    std::vector<std::string> fieldNames;
    // A cloze type's cards hide parts of one text; they make no question/answer pair.
    bool cloze = false;
};

// The notes read from another program's package or database, before fields are chosen for the
// three columns. All fields of all notes are one text, each note's fields split by the unit
// separator (0x1f) as that program stores them, so a note's fields are views of it.
struct NoteTable {
    static constexpr char kFieldSeparator = '\x1f';

    struct Note {
        std::size_t offset = 0;
        std::size_t length = 0;
        // An index into types; kUnknownType for a note whose type the source lacks.
        std::int32_t type = 0;
        // The note's place in the source, from 1, by which reports name it.
        std::int64_t number = 0;
    };
    static constexpr std::int32_t kUnknownType = -1;

    // What the notes came from, in Japanese, for the preview's summary ("Anki パッケージ").
    std::string sourceKind;
    std::vector<NoteType> types;
    std::vector<Note> notes;
    std::string text;
    // Notes left out while reading (too large), by their place in the source, with the reason.
    struct Dropped {
        std::int64_t note;
        std::string message;
    };
    std::vector<Dropped> dropped;

    // Room for the notes of a source whose fields hold at most `textBytes`, so the table is
    // filled without moving it: growing it as it filled cost a third of the read of a package.
    void reserve(std::size_t noteCount, std::size_t textBytes) {
        notes.reserve(noteCount);
        text.reserve(textBytes);
        core::adviseHugePages(text.data(), text.capacity());
    }

    // A card's fields are a few lines at most; a note past this is hostile or no flashcard.
    static constexpr std::size_t kLargestNote = std::size_t{1} << 20;

    // Adds a note whose fields are already joined by the unit separator, or names it among the
    // dropped ones when it is too large.
    void addNote(std::int32_t type, std::string_view fields, std::int64_t number) {
        if (fields.size() > kLargestNote) {
            dropped.push_back(
                {number, "ノートが大きすぎます（" + std::to_string(fields.size() >> 20) + " MB）"});
            return;
        }
        notes.push_back({text.size(), fields.size(), type, number});
        text += fields;
    }
    std::string_view fieldsOf(const Note& note) const {
        return std::string_view(text).substr(note.offset, note.length);
    }
};

} // namespace deck
