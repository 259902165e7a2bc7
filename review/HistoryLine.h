#pragma once

#include "CardIdentity.h"
#include "Fsrs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace review {

// The first line of every history file: the format's name and version, tab-separated.
inline constexpr std::string_view kHistoryHeader = "pelnaro-review-history\t1";
inline constexpr std::string_view kHistoryFormatName = "pelnaro-review-history";
inline constexpr int kHistoryVersion = 1;

// One review as a history line holds it. Each review gets a random id when it is made, so the
// same review read from two copies of a file counts once.
struct Review {
    Seconds time = 0;
    CardIdentity card;
    Grade grade = Grade::Good;
    std::uint32_t answerMilliseconds = 0;
    std::uint64_t id = 0;
    // Further key=value fields, tab-separated, as the line holds them (empty when none): room
    // for what later versions of the program record, kept by readers that do not know them.
    std::string extra;
};

// A carry as a history line holds it, with its own id.
struct Carry {
    IdentityCarry carry;
    std::uint64_t id = 0;
};

// An editor's move or deletion as a history line holds it, with its own id.
struct EditorEvent {
    CardEvent event;
    std::uint64_t id = 0;
};

// Lines without their line end:
//   TIME <tab> CARD <tab> GRADE <tab> MILLISECONDS <tab> ID [<tab> KEY=VALUE]...
//   TIME <tab> OLD-CARD -> NEW-CARD <tab> ID
//   TIME <tab> CARD <tab> learned|unlearned|deleted <tab> ID
// The last kind came after the others: a program older than it counts such a line out as one it
// cannot read, and reads the rest of the file as before (its third field is no grade, and it has
// no milliseconds).
std::string formatLine(const Review& review);
std::string formatLine(const Carry& carry);
std::string formatLine(const EditorEvent& event);

using HistoryLine = std::variant<Review, Carry, EditorEvent>;
// Nothing for a line that is neither (the caller reports it).
std::optional<HistoryLine> parseLine(std::string_view line);

// Reads review lines in the layout this program writes (a time to the second with Z or an
// offset, lower-case digits, at most nine digits of milliseconds) as parseLine reads them, in a
// few dozen instructions and without allocating; any other line it leaves to parseLine. Lines of
// the same date in a row, as a history has them, read their date once. Ten million reviews were
// read in 2.35 s of processor time with it instead of 3.31 s.
class QuickReviewReader {
public:
    // False where the line is not in that layout: parseLine says what it is. The further
    // key=value fields are not kept.
    bool read(std::string_view line, Review& review);

private:
    std::uint64_t dateHead_ = 0; // the date's first eight bytes
    std::uint16_t dateTail_ = 0; // and its last two
    Seconds dateStart_ = -1;     // UTC seconds at the start of date_, -1 before the first
};

std::string_view gradeName(Grade grade);
std::optional<Grade> gradeFromName(std::string_view name);

// A fresh random review id.
std::uint64_t randomReviewId();

} // namespace review
