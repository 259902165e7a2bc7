#pragma once

#include "core/TextCodec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imports {

enum class HtmlMode { Detect, On, Off };

// What the leading "#key:value" lines of a table say.
struct Headers {
    std::optional<char> separator;
    HtmlMode html = HtmlMode::Detect;
    // The "#deck:" value, in the source's bytes.
    std::string_view deckName;
    // The encoding the deck had when this program exported it.
    std::optional<core::TextEncoding> deckEncoding;
    // The "#columns:" value: the names of the columns, split once the separator is known.
    std::optional<std::string_view> columns;
    // What this program's own export says of the deck beside its cards.
    std::optional<std::int32_t> unlearnedCount;
    std::optional<std::int32_t> fontSize;
    // Columns (from 0) that hold no card text: a note's id, type, deck or tags.
    std::vector<std::size_t> skippedColumns;
    std::int64_t lineCount = 0;
};

// Reads "#key:value" lines from the start of text and moves text past them. A value loses the
// separators a spreadsheet adds behind it when it saves the line as a row ("#deck:Vocab,,").
// Raises ImportError for a separator other than tab or comma.
Headers readHeaders(std::string_view& text);

// The separator of the first row that holds data (blank lines, "#" lines and "tags:" lines are
// passed over): a tab outside quotes means tab-separated text, else a comma comma-separated.
char detectSeparator(std::string_view text);

// Whether a first row with these fields names its columns rather than holding a card: its first
// two fields are common names of a card's sides in English or Japanese ("Front", "Back", "問題",
// "答え", ...), or they are the names the "#columns:" line gives.
bool looksLikeColumnNames(const std::vector<std::string_view>& fields, const Headers& headers,
                          char separator, core::TextEncoding encoding);

} // namespace imports
