#include "DeckText.h"
#include "LineListBytes.h"
#include "deck/Document.h"
#include "deck/Export.h"
#include "deck/Import.h"

#include <gtest/gtest.h>

namespace {

using deck::Document;
using deck_testing::deckBytes;

// A deck with every card unlearned and font size 12, as an import makes one, gives the same
// bytes after a trip through tab-separated text, in either encoding.
TEST(RoundTrip, DeckToTsvToDeckGivesTheSameBytes) {
    const struct {
        std::string name;
        std::string bytes;
        core::TextEncoding encoding;
    } cases[] = {
        {"awkward fields",
         deckBytes({"Title", "4", "12", "#tag:like", "\"quoted\"", "a\tb", "<b>not html</b>",
                    "&amp;", "", "", "", "", "a,b", " lead", "trail "}),
         core::TextEncoding::Utf8},
        {"Shift-JIS",
         deckBytes({"\x95\x5C", "1", "12", "\x83\x5C\x83\x74\x83\x67", "\x81\x60", "\\"}),
         core::TextEncoding::ShiftJis},
        {"UTF-8", deckBytes({"表", "1", "12", "😀", "ünï", "表示"}), core::TextEncoding::Utf8},
        {"no card", deckBytes({"T", "0", "12"}), core::TextEncoding::ShiftJis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core::LineList lines;
        testing_support::assignBytes(lines, c.bytes);
        const Document original = Document::fromLines(lines, {}, c.encoding);
        const std::string tsv = deck::exportTsv(original);
        const auto preview = deck::ImportPreview::parse(tsv);
        EXPECT_TRUE(preview.notes().empty());
        const Document imported = Document::fromImport(preview, preview.deckName());
        EXPECT_EQ(imported.text(c.encoding), c.bytes);
    }
}

} // namespace
