#include "NoteTable.h"

#include "Html.h"
#include "ImportEncoding.h"
#include "core/HugePages.h"
#include "core/TextCodec.h"

#include <algorithm>
#include <array>

namespace imports {

namespace {

// A note of 30 bytes of fields is about the smallest a flashcard has; fewer are reserved for.
constexpr std::size_t kSmallestNote = 30;

// The bytes that may start markup, a media reference or a line break, and NUL, which no deck
// line can hold. (A reference may also spell the unit separator, which plainText() then makes a
// space.)
constexpr std::array<bool, 256> kSpecialBytes = [] {
    std::array<bool, 256> special{};
    for (const unsigned char byte : std::string_view("<&[\r\n\0", 6))
        special[byte] = true;
    return special;
}();

bool isPlain(std::string_view field) {
    return std::none_of(field.begin(), field.end(),
                        [](char byte) { return kSpecialBytes[static_cast<unsigned char>(byte)]; });
}

bool containsNoCase(std::string_view text, std::string_view lowerNeedle) {
    const auto lower = [](char byte) {
        return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
    };
    return std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                       [&](char byte, char wanted) { return lower(byte) == wanted; }) != text.end();
}

void dropSoundReferences(std::string& text) {
    for (std::size_t at = text.find("[sound:"); at != std::string::npos;
         at = text.find("[sound:", at)) {
        const std::size_t end = text.find(']', at);
        if (end == std::string::npos)
            break;
        text.erase(at, end + 1 - at);
    }
}

struct Plain {
    std::string text;
    bool mediaDropped = false;
    bool lineBreaksReplaced = false;
};

// A field with something to change, as one line of plain text.
Plain plainText(std::string_view field) {
    Plain out;
    out.mediaDropped =
        field.find("[sound:") != std::string_view::npos || containsNoCase(field, "<img");
    out.text =
        looksLikeHtml(field) ? htmlToText(field, core::TextEncoding::Utf8) : std::string(field);
    dropSoundReferences(out.text);
    for (char& byte : out.text) {
        if (byte == '\r' || byte == '\n') {
            byte = ' ';
            out.lineBreaksReplaced = true;
        } else if (byte == NoteTable::kFieldSeparator) {
            // A reference may spell the separator; it must not split the field.
            byte = ' ';
        }
    }
    // A picture or a sound taken from between two words leaves the spaces of both its sides.
    if (out.mediaDropped)
        out.text.erase(
            std::unique(out.text.begin(), out.text.end(),
                        [](char left, char right) { return left == ' ' && right == ' '; }),
            out.text.end());
    const std::size_t first = out.text.find_first_not_of(' ');
    const std::size_t last = out.text.find_last_not_of(' ');
    out.text =
        first == std::string::npos ? std::string() : out.text.substr(first, last + 1 - first);
    return out;
}

} // namespace

NoteTable::NoteTable(std::string sourceKind)
    : sourceKind_(std::move(sourceKind)) {}

void NoteTable::reserve(std::size_t textBytes) {
    notes_.reserve(textBytes / kSmallestNote);
    core::adviseHugePages(notes_.data(), notes_.capacity() * sizeof(Note));
    text_.reserve(textBytes);
    core::adviseHugePages(text_.data(), text_.capacity());
}

std::int32_t NoteTable::addType(NoteType type) {
    types_.push_back(std::move(type));
    return static_cast<std::int32_t>(types_.size() - 1);
}

void NoteTable::addNote(std::int32_t type, std::string_view fields) {
    const std::int32_t number = ++read_;
    if (fields.size() > kLargestNote) {
        dropped_.push_back(
            {number, "ノートが大きすぎます（" + std::to_string(fields.size() >> 20) + " MB）"});
        return;
    }
    Note note{static_cast<std::uint32_t>(text_.size()), 0, type, number, 0, 0, 0};
    // Most notes are readable and hold no markup, media or line break: they are taken whole,
    // with no pass per field (the read of 100,000 notes took 35 ms a field at a time, 29 ms so).
    if (isPlain(fields) && core::isValidUtf8(fields)) {
        text_ += fields;
        note.length = static_cast<std::uint32_t>(fields.size());
        notes_.push_back(note);
        return;
    }
    std::int32_t index = 0;
    for (;;) {
        const std::size_t end = fields.find(kFieldSeparator);
        const std::string_view field = fields.substr(0, end);
        if (!core::isValidUtf8(field) || field.find('\0') != std::string_view::npos) {
            note.unreadable |= fieldBit(index);
        } else if (isPlain(field)) {
            text_ += field;
        } else {
            const Plain plain = plainText(field);
            text_ += plain.text;
            if (plain.mediaDropped)
                note.mediaDropped |= fieldBit(index);
            if (plain.lineBreaksReplaced)
                note.lineBreaksReplaced |= fieldBit(index);
        }
        if (end == std::string_view::npos)
            break;
        text_ += kFieldSeparator;
        fields.remove_prefix(end + 1);
        ++index;
    }
    note.length = static_cast<std::uint32_t>(text_.size() - note.offset);
    notes_.push_back(note);
}

void NoteTable::setDeckName(std::string_view name) {
    deckName_.clear();
    if (!decodesCleanly(name, core::TextEncoding::Utf8))
        return;
    name = core::prefixOfWholeCharacters(name, core::TextEncoding::Utf8, kLongestDeckName);
    for (const char byte : name) {
        // A nested deck's name parts are stored split by the unit separator; shown with "::".
        if (byte == kFieldSeparator)
            deckName_ += "::";
        else
            deckName_ += static_cast<unsigned char>(byte) < 0x20 ? ' ' : byte;
    }
}

} // namespace imports
