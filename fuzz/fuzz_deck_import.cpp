// Any bytes handed to the import and the deck check: a source that gives no deck must be refused
// with ImportError, never a crash; the cards of the deck an import makes must export to
// tab-separated text that imports back to the same cards (a Shift-JIS deck holds a look-alike,
// such as ￢ for ¬, as its code reads back); the check must name lines the bytes have; and a
// look at the characters in pieces cut at line ends must read them as the look at the whole.

#include "FuzzCheck.h"
#include "deck/Check.h"
#include "deck/Document.h"
#include "deck/Export.h"
#include "import/CharacterLook.h"
#include "import/Import.h"
#include "import/ImportEncoding.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> cellsOf(const imports::ImportPreview& preview) {
    std::vector<std::string> cells;
    for (std::int32_t row = 0; row < preview.cardCount(); ++row) {
        for (int column = 0; column < deck::kColumnCount; ++column)
            cells.push_back(preview.cellText(row, column));
    }
    return cells;
}

std::vector<std::string> cellsOf(const deck::Document& document) {
    std::vector<std::string> cells;
    for (std::int32_t row = 0; row < document.cardCount(); ++row) {
        for (int column = 0; column < deck::kColumnCount; ++column)
            cells.push_back(document.cellText({row, static_cast<deck::Column>(column)}));
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::int64_t lines = static_cast<std::int64_t>(core::splitLines(bytes).size()) + 1;
    for (const deck::Problem& problem : deck::checkDeckBytes(bytes))
        fuzz::require(problem.line >= 1 && problem.line <= lines,
                      "a fault names a line of the file");

    if (size > 0) {
        std::shared_ptr<char[]> copy(new char[size]);
        std::copy(bytes.begin(), bytes.end(), copy.get());
        imports::CharacterLook look(copy, size, 1 + data[0] % 16);
        look.makeAvailable(size);
        const imports::SourceCharacters inPieces = look.finish();
        const imports::SourceCharacters whole =
            imports::scanCharacters(look.text(), look.markedUtf8(), true);
        fuzz::require(inPieces.encoding == whole.encoding &&
                          inPieces.firstUndecodable == whole.firstUndecodable &&
                          inPieces.firstNotInShiftJis.data() == whole.firstNotInShiftJis.data() &&
                          inPieces.firstNotInShiftJis == whole.firstNotInShiftJis,
                      "a look in pieces reads the characters as a look at the whole");
    }

    for (const imports::Separator separator :
         {imports::Separator::Detect, imports::Separator::Tab, imports::Separator::Comma}) {
        try {
            const imports::ImportPreview preview =
                imports::ImportPreview::parse(bytes, {.separator = separator});
            const deck::Document document = deck::Document::fromImport(preview, "fuzz");
            const auto again = imports::ImportPreview::parse(deck::exportTsv(document));
            fuzz::require(document.cardCount() == preview.cardCount(),
                          "the deck holds every card the import gives");
            fuzz::require(cellsOf(again) == cellsOf(document), "an export imports back the same");
        } catch (const imports::ImportError&) {
            // Refused with a message: the one allowed way out.
        }
    }
    return 0;
}
