#include "Export.h"

#include "Document.h"
#include "StoredLine.h"
#include "core/TextCodec.h"
#include "import/Import.h"

#include <cstdio>

namespace deck {

namespace {

void appendField(std::string& out, std::string_view field) {
    const bool quote =
        field.find_first_of("\t\"") != std::string_view::npos || field.starts_with('#');
    if (!quote) {
        out += field;
        return;
    }
    out += '"';
    for (const char byte : field) {
        if (byte == '"')
            out += '"';
        out += byte;
    }
    out += '"';
}

} // namespace

std::string exportTsv(const Document& document) {
    // The lines other flashcard programs read too: a program whose default note type has two
    // fields maps question and answer to them by the column names, and takes tags from a fourth
    // column the rows leave empty rather than from the explanation.
    std::string out = "#separator:tab\n#html:false\n#notetype:Basic\n"
                      "#columns:Front\tBack\tExplanation\tTags\n#tags column:4\n#deck:";
    std::string title = document.title();
    for (char& byte : title) {
        if (byte == '\t')
            byte = ' ';
    }
    out += title;
    out += '\n';
    out += "#" + std::string(imports::kDeckEncodingKey) + ":" +
           std::string(encodingName(document.encoding())) + "\n";
    out += "#" + std::string(imports::kUnlearnedKey) + ":" +
           std::to_string(document.unlearnedCount()) + "\n";
    out +=
        "#" + std::string(imports::kFontSizeKey) + ":" + std::to_string(document.fontSize()) + "\n";
    for (std::int32_t row = 0; row < document.cardCount(); ++row) {
        for (int column = 0; column < kColumnCount; ++column) {
            if (column > 0)
                out += '\t';
            appendField(out, document.cellText({row, static_cast<Column>(column)}));
        }
        out += '\n';
    }
    return out;
}

namespace {

std::uint32_t codeOf(std::string_view bytes) {
    std::uint32_t code = 0;
    for (const char byte : bytes)
        code = code << 8 | static_cast<unsigned char>(byte);
    return code;
}

std::string hex(std::uint32_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "%X", code);
    return text;
}

} // namespace

CodesNotKept codesNotKept(const Document& document, std::size_t limit) {
    CodesNotKept found;
    if (document.heldEncoding() != core::TextEncoding::ShiftJis)
        return found;
    const core::LineList& lines = document.lines();
    for (std::int32_t card = 0; card < document.cardCount(); ++card) {
        for (int column = 0; column < kColumnCount; ++column) {
            const std::string_view held = lines.peek(core::deck_layout::lineOfCell(card, column));
            // Most cells come back whole; only one that does not is looked at code by code.
            if (isMarkedUtf8(held) ||
                core::encodeFromUtf8(core::decodeToUtf8(held, core::TextEncoding::ShiftJis),
                                     core::TextEncoding::ShiftJis)
                        .bytes == held)
                continue;
            for (std::size_t at = 0; at < held.size();) {
                const std::size_t length =
                    core::isShiftJisLeadByte(static_cast<unsigned char>(held[at])) &&
                            at + 1 < held.size()
                        ? 2
                        : 1;
                const std::string_view code = held.substr(at, length);
                at += length;
                const std::string character =
                    core::decodeToUtf8(code, core::TextEncoding::ShiftJis);
                const std::string back =
                    core::encodeFromUtf8(character, core::TextEncoding::ShiftJis).bytes;
                if (back.empty() || back == code)
                    continue;
                if (found.first.size() < limit)
                    found.first.push_back({card, character, codeOf(code), codeOf(back)});
                ++found.count;
            }
        }
    }
    return found;
}

std::string codesNotKeptWarning(const CodesNotKept& codes) {
    if (codes.count == 0)
        return {};
    std::string text = "書き出した表を取り込み直しても、次の文字は同じ文字の別のコードに"
                       "なり、バイトまで同じデッキには戻りません:";
    for (const CodeNotKept& code : codes.first)
        text += "\n  カード " + std::to_string(code.card + 1) + " の「" + code.character +
                "」（Shift-JIS " + hex(code.code) + " → " + hex(code.codeBack) + "）";
    if (codes.count > codes.first.size())
        text += "\n  ほかに " + std::to_string(codes.count - codes.first.size()) + " か所";
    return text;
}

} // namespace deck
