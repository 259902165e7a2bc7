#include "Document.h"
#include "StoredLine.h"
#include "core/DeckLayout.h"
#include "core/SafeFile.h"

namespace deck {

namespace {

using core::kReplacementCharacter;

struct Converted {
    std::string bytes;
    // The first character that stops the conversion, printable as UTF-8; empty if none did.
    std::string unencodable;
};

std::string printable(std::string_view character) {
    const bool oneStrayByte =
        character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80;
    return oneStrayByte ? std::string(kReplacementCharacter) : std::string(character);
}

Converted converted(core::Encoded encoded) {
    return {std::move(encoded.bytes), printable(encoded.unencodable)};
}

// A held line in the target encoding, or the first character that stops it.
Converted convertLine(std::string_view stored, core::TextEncoding source,
                      core::TextEncoding target) {
    if (isMarkedUtf8(stored))
        return converted(core::encodeFromUtf8(stored.substr(1), target));
    if (source == target)
        return {std::string(stored), {}};
    const std::string utf8 = core::decodeToUtf8(stored, source);
    // Shift-JIS has no U+FFFD of its own: it stands for bytes that do not decode, which a
    // conversion would lose.
    if (source == core::TextEncoding::ShiftJis &&
        utf8.find(kReplacementCharacter) != std::string::npos)
        return {{}, std::string(kReplacementCharacter)};
    return converted(core::encodeFromUtf8(utf8, target));
}

std::optional<Cell> cellOfLine(std::int32_t line) {
    if (line < core::deck_layout::kHeaderLines)
        return std::nullopt;
    return Cell{core::deck_layout::cardOfLine(line),
                static_cast<Column>(core::deck_layout::columnOfLine(line))};
}

} // namespace

EncodingError::EncodingError(const UnencodableCharacter& first, core::TextEncoding target)
    : core::Exception([&] {
        std::string where = "タイトル";
        if (first.cell)
            where = "カード " + std::to_string(first.cell->row + 1) + " の" +
                    std::string(columnName(first.cell->column));
        return "「" + first.character + "」(" + where + ") は " +
               std::string(encodingName(target)) + " で書けません";
    }()) {}

std::vector<UnencodableCharacter> Document::unencodable(core::TextEncoding target) const {
    std::vector<UnencodableCharacter> found;
    for (std::int32_t line = 0; line < lines().count(); ++line) {
        const std::string_view stored = lines().peek(line);
        if (!isMarkedUtf8(stored) && heldEncoding() == target)
            continue;
        Converted lineBytes = convertLine(stored, heldEncoding(), target);
        if (!lineBytes.unencodable.empty())
            found.push_back({cellOfLine(line), std::move(lineBytes.unencodable)});
    }
    return found;
}

bool Document::cellFits(Cell cell, core::TextEncoding target) const {
    checkRow(cell.row);
    const std::string_view stored = lines().peek(
        core::deck_layout::lineOfCell(cell.row, static_cast<std::int32_t>(cell.column)));
    if (!isMarkedUtf8(stored) && heldEncoding() == target)
        return true;
    return convertLine(stored, heldEncoding(), target).unencodable.empty();
}

std::string Document::text(core::TextEncoding target) const {
    std::string out;
    out.reserve(lines().readText().size() + 2 * static_cast<std::size_t>(lines().count()));
    for (std::int32_t line = 0; line < lines().count(); ++line) {
        const Converted lineBytes = convertLine(lines().peek(line), heldEncoding(), target);
        if (!lineBytes.unencodable.empty())
            throw EncodingError({cellOfLine(line), lineBytes.unencodable}, target);
        out += lineBytes.bytes;
        out += "\r\n";
    }
    return out;
}

void Document::save(const std::filesystem::path& path, core::TextEncoding target) {
    const std::vector<UnencodableCharacter> unheld = unencodable(target);
    if (!unheld.empty())
        throw EncodingError(unheld.front(), target);
    bool marked = false;
    for (std::int32_t line = 0; line < lines().count() && !marked; ++line)
        marked = isMarkedUtf8(lines().peek(line));
    if (target == heldEncoding() && !marked) {
        lines().save(path);
        deck_->saved(path, writer());
        saved_ = done_;
        countLineAsRead_.reset();
        linesFilledUp_ = 0;
        return;
    }
    const std::string bytes = text(target);
    core::replaceFileContents(path, bytes.data(), bytes.size(), core::FlushToDisk::Yes);
    // The lines are held as the file has them from now on: read back, as every window then
    // shows them.
    deck_->savedConverted(path, writer());
    takeLines();
}

} // namespace deck
