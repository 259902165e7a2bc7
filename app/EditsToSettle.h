#pragma once

#include <utility>

namespace app {

// How a window that shows what it read from the deck and its history (the review, the
// statistics) follows what the other windows do to the deck. A change it is not told the meaning
// of is settled by reading afresh once the event loop comes round, however many came meanwhile.
// A change the program explains just after it (a 記憶完了's move, a forgotten card's) is followed
// without a new reading, but only while it is the one change not yet followed: with more, the
// settling reads afresh anyway; with none, a reading already took the lines but maybe not the
// history line written after them, and the figures are read afresh at once, or they stay short.
class EditsToSettle {
public:
    // Another window changed the lines. True for the first change not yet followed: the window
    // queues its settling then.
    bool edited() noexcept { return pending_++ == 0; }
    // The queued settling came round: true when the figures are to be read afresh.
    bool settle() noexcept { return std::exchange(pending_, 0) > 0; }
    // The figures are being read afresh: every change so far is in them.
    void readingAfresh() noexcept { pending_ = 0; }

    enum class Follow {
        // Follow the explained change at once; nothing is left to settle.
        AtOnce,
        // Read the figures afresh now.
        ReadAfresh,
        // Leave it to the settling already queued.
        Settling,
    };
    // The program explains a change of the history that came with changesToLines changes of the
    // lines (1 for a first recall or a forgotten card, 0 for a grade that left the deck alone).
    Follow explained(int changesToLines) noexcept {
        if (pending_ > changesToLines)
            return Follow::Settling;
        const bool sound = pending_ == changesToLines;
        pending_ = 0;
        return sound ? Follow::AtOnce : Follow::ReadAfresh;
    }

private:
    int pending_ = 0;
};

} // namespace app
