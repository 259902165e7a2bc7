#pragma once

#include "FileStamp.h"
#include "LineList.h"
#include "TextCodec.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace core {

// What the user wants when the file a save would write was changed outside the program since
// it was read or last saved.
enum class OutsideChangeAnswer {
    // Read the file again, dropping what is unsaved.
    Reload,
    // Write over the outside change.
    SaveAnyway,
    // Choose another file.
    SaveElsewhere,
    Cancel,
};

// The one deck in memory that every window works on: the drill's commands, the deck editor's
// edits and the review all change these lines, so no window can save over a change another made.
// Beside the lines it keeps the file they belong to, what that file looked like when it was last
// read or written (to ask before overwriting a change made outside the program), and whether the
// lines hold changes no save has written yet.
//
// The lines are read by anyone and changed only through edit(), which tells every listener
// itself once the change is made: a window cannot change the lines and forget to say so. Each
// call names the window that writes, so every other window's listener shows the deck anew.
class SharedDeck {
public:
    // A window's token: its own address, so it can tell its own changes from another's.
    using Writer = const void*;

    enum class Change {
        // Other lines altogether: a deck read from a file, a new deck, an imported one.
        Replaced,
        // Some lines changed in place (a card edited, moved, memorised, the sides swapped).
        Edited,
        // The deck was written to its file, or to a new one, and holds no unsaved change.
        Saved,
        // Whether the deck holds unsaved changes changed, without a line changing (an undo back
        // to the state last saved).
        ModifiedChanged,
    };
    using Listener = std::function<void(Change change, Writer by)>;

    // Unsubscribes when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(SharedDeck& deck, std::uint64_t id)
            : deck_(&deck)
            , id_(id) {}
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();

    private:
        SharedDeck* deck_ = nullptr;
        std::uint64_t id_ = 0;
    };

    SharedDeck() = default;
    SharedDeck(const SharedDeck&) = delete;
    SharedDeck& operator=(const SharedDeck&) = delete;

    const LineList& lines() const noexcept { return lines_; }

    // The file the lines were read from or last saved to; empty for a deck never saved.
    const std::filesystem::path& path() const noexcept { return path_; }
    // The encoding the lines are held in.
    TextEncoding encoding() const noexcept { return encoding_; }
    // True when the file read held a NUL byte: what stood from it on is not in the lines, and a
    // save over the file drops it.
    bool nulIgnored() const noexcept { return nulIgnored_; }
    // Rises with every change, so a window can tell whether it has shown the latest.
    std::uint64_t revision() const noexcept { return revision_; }
    // The lines differ from the file they belong to (or were never saved, for an imported deck).
    bool modified() const noexcept { return modified_; }
    // True when a window other than writer made changes no save has written yet.
    bool modifiedByOtherThan(Writer writer) const;

    // Reads the file into the lines (on error nothing changes) and tells every window.
    void load(const std::filesystem::path& path, Writer by);
    // New lines without a file behind them (or the one named): a new or imported deck.
    // modified says whether they count as unsaved.
    void replace(LineList lines, std::filesystem::path path, TextEncoding encoding, bool modified,
                 Writer by);
    // The writer changes lines in place: change is handed the lines, and the deck counts as
    // changed and tells every listener once it returns, also when it ends through an error (what
    // it did by then stays done). A change that may find nothing to do returns a bool: false
    // says it left the lines as they were, and nobody is told.
    template <typename Change> void edit(Writer by, Change&& change) {
        try {
            if constexpr (std::is_same_v<std::invoke_result_t<Change&, LineList&>, bool>) {
                if (!change(lines_))
                    return;
            } else {
                change(lines_);
            }
        } catch (...) {
            edited(by);
            throw;
        }
        edited(by);
    }
    // The writer wrote the lines to path: they belong to it from now on.
    void saved(const std::filesystem::path& path, Writer by);
    // The writer saved the deck in another encoding: the file is read back, so the lines are held
    // as the file has them.
    void savedConverted(const std::filesystem::path& path, Writer by);
    // An undo back to (or away from) the state last saved.
    void setModified(bool modified, Writer by);

    // True when the file was changed outside the program since it was read or saved. A deck
    // without a file has none to change.
    bool changedOnDisk() const;
    // The same, but true only once for each outside change: for the question windows ask when
    // they get the focus back.
    bool newOutsideChange();

    Subscription subscribe(Listener listener);

private:
    void edited(Writer by);
    void notify(Change change, Writer by);
    void bind(const std::filesystem::path& path);

    LineList lines_;
    std::filesystem::path path_;
    TextEncoding encoding_ = TextEncoding::ShiftJis;
    FileStamp stamp_;
    // The outside change a window last told the user about.
    FileStamp outsideChangeTold_;
    bool nulIgnored_ = false;
    bool modified_ = false;
    std::vector<Writer> unsavedWriters_;
    std::uint64_t revision_ = 0;
    std::uint64_t nextListenerId_ = 1;
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
};

} // namespace core
