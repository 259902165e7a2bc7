#include "Export.h"

#include "Document.h"
#include "import/Import.h"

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
    std::string out = "#separator:tab\n#html:false\n#deck:";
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

} // namespace deck
