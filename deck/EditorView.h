#pragma once

#include "Cell.h"
#include "Check.h"

#include <cstdint>
#include <string>
#include <vector>

namespace deck {

// Where the table's cursor and selection go after a command.
struct TableFocus {
    // Selected rows, in order; empty keeps the selection the user has.
    std::vector<std::int32_t> rows;
    Cell current;
    // The current cell opens for typing (a card just added).
    bool edit = false;
    // The title field takes the focus instead of the table.
    bool title = false;
};

// What the deck editor window shows, as the session last left it. The window copies what
// changed since it last looked; the table reads the cells from the document itself.
struct EditorView {
    std::string title;
    std::int32_t fontSize = 0;
    // "未修 … 枚" and the rest of the line above the table.
    std::string counts;
    std::string windowTitle;
    bool modified = false;

    bool canUndo = false;
    bool canRedo = false;
    // The menu items' texts, naming the change an undo or redo would take back or do again.
    std::string undoItem;
    std::string redoItem;
    // The commands on cards have a card to work on.
    bool anyCard = false;

    // Rises when the deck's lines are other lines altogether: the table starts afresh.
    std::uint64_t deckGeneration = 0;
    // Rises with every change of lines; rows from changedFromRow on may differ.
    std::uint64_t linesRevision = 0;
    std::int32_t changedFromRow = 0;

    // Rises when a command moves the table's cursor and selection to focus.
    std::uint64_t focusSerial = 0;
    TableFocus focus;

    // A note for the status bar, shown for a while; rises so the same note shows again.
    std::uint64_t statusSerial = 0;
    std::string status;
    // A note that the window clears the status bar (a find that found its match).
    bool statusCleared = false;

    // The deck check's list, shown below the table once asked for.
    std::uint64_t problemsSerial = 0;
    bool problemsShown = false;
    std::vector<Problem> problems;
    // The list no longer describes the deck: it changed since the check.
    bool problemsStale = false;
};

} // namespace deck
