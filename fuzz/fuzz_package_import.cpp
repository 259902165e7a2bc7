// Any bytes handed to the import as a package or a database (a zip or SQLite file): a file that
// gives no cards must be refused with ImportError, never a crash; the cards it gives are lines a
// deck can hold, and every choice of fields gives such cards too.

#include "FuzzCheck.h"
#include "import/AnkiPackage.h"
#include "import/ImportSource.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void requireDeckLines(const imports::ImportPreview& preview) {
    for (std::int32_t row = 0; row < preview.cardCount(); ++row) {
        for (int column = 0; column < imports::ImportPreview::kLinesPerCard; ++column) {
            const std::string text = preview.cellText(row, column);
            fuzz::require(text.find_first_of("\r\n") == std::string::npos,
                          "a card's field holds no line break");
            if (column == 0)
                fuzz::require(!text.empty(), "a card has a question");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Text goes to the table import, which fuzz_deck_import covers.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!imports::looksLikeZip(bytes) && !bytes.starts_with({"SQLite format 3\0", 16}))
        return 0;
    std::shared_ptr<char[]> copy(new char[size + 1]);
    std::copy(data, data + size, copy.get());
    try {
        imports::ImportPreview preview =
            imports::importSource(core::FileBytes{std::move(copy), size});
        requireDeckLines(preview);
        preview.chooseFields({1, 0, imports::FieldChoice::kNoField});
        requireDeckLines(preview);
    } catch (const imports::ImportError&) {
        // Refused with a message: the one allowed way out.
    }
    return 0;
}
