#include "IdentityReplay.h"

#include "IdentityTable.h"
#include "WorkInParts.h"

namespace review {

namespace {

void countReview(ReplayedHistory& replayed, std::int32_t day) {
    auto& perDay = replayed.reviewsPerDay;
    if (perDay.empty())
        replayed.firstDay = day;
    if (day < replayed.firstDay) {
        perDay.insert(perDay.begin(), static_cast<std::size_t>(replayed.firstDay - day), 0);
        replayed.firstDay = day;
    }
    const auto index = static_cast<std::size_t>(day - replayed.firstDay);
    if (index >= perDay.size())
        perDay.resize(index + 1, 0);
    ++perDay[index];
}

void countDay(ReviewDays& days, std::int32_t day, const MergedHistory::Entry& entry,
              const CardMemory& before) {
    days.add(day, entry.grade(), entry.milliseconds,
             before.known() ? std::optional(day - before.lastDay) : std::nullopt);
}

// Adds the days counted by another part of the replay.
void addDays(ReviewDays& into, const ReviewDays& from) {
    if (from.days.empty())
        return;
    if (into.days.empty())
        into.firstDay = from.firstDay;
    if (from.firstDay < into.firstDay) {
        into.days.insert(into.days.begin(), static_cast<std::size_t>(into.firstDay - from.firstDay),
                         DayReviews{});
        into.firstDay = from.firstDay;
    }
    const auto offset = static_cast<std::size_t>(from.firstDay - into.firstDay);
    if (offset + from.days.size() > into.days.size())
        into.days.resize(offset + from.days.size());
    for (std::size_t i = 0; i < from.days.size(); ++i) {
        DayReviews& day = into.days[offset + i];
        const DayReviews& added = from.days[i];
        for (std::size_t grade = 0; grade < day.byGrade.size(); ++grade)
            day.byGrade[grade] += added.byGrade[grade];
        day.mature += added.mature;
        day.matureRemembered += added.matureRemembered;
        day.milliseconds += added.milliseconds;
    }
}

} // namespace

ReplayedHistory replayByIdentity(const MergedHistory& history, const Fsrs& fsrs) {
    ReplayedHistory replayed;
    replayed.identities = history.identities;
    replayed.memories.resize(history.identities.size());
    replayed.carries = history.carries;
    replayed.problems = history.problems;
    replayed.times = history.times;
    // The identities are shared out between threads by their number, each counting the days of
    // its own reviews: the model's arithmetic is most of the work (Schedule.cpp).
    std::vector<ReviewDays> daysOfPart(kMostWorkParts);
    workInParts(history.reviews.size(), [&](unsigned part, unsigned parts) {
        // One part also counts the reviews of each day.
        const bool counts = part == parts - 1;
        DayClock clock;
        ReviewDays& days = daysOfPart[part];
        for (const MergedHistory::Entry& entry : history.reviews) {
            const bool own = partOf(entry.identity(), parts) == part;
            if (!own && !counts)
                continue;
            const std::int32_t day = clock.dayOf(entry.time);
            if (counts)
                countReview(replayed, day);
            if (!own)
                continue;
            IdentityMemory& identity = replayed.memories[entry.identity()];
            countDay(days, day, entry, identity.memory);
            applyReview(fsrs, identity.memory, entry.time, day, entry.grade());
            ++identity.reviews;
        }
    });
    for (const ReviewDays& days : daysOfPart)
        addDays(replayed.days, days);
    return replayed;
}

bool addLaterReviews(ReplayedHistory& replayed, const MergedHistory& later, const Fsrs& fsrs) {
    // The new lines are few: their identities are looked for in one pass over the kept ones,
    // through a table of their own that stays in the cache.
    IdentityTable laterNumbers(later.identities.size());
    for (const CardIdentity& identity : later.identities)
        laterNumbers.number(identity);
    constexpr std::int32_t kNew = -1;
    std::vector<std::int32_t> numberOf(later.identities.size(), kNew);
    for (std::size_t i = 0; i < replayed.identities.size(); ++i) {
        const std::int32_t laterNumber = laterNumbers.lookUp(replayed.identities[i]);
        if (laterNumber != IdentityTable::kAbsent)
            numberOf[static_cast<std::size_t>(laterNumber)] = static_cast<std::int32_t>(i);
    }
    // A review at the time of one counted could be a copy of it (the same id): the merge keeps
    // one of them, which only the whole history can say.
    for (const MergedHistory::Entry& entry : later.reviews) {
        if (entry.time <= replayed.times.latestTaken)
            return false;
    }
    for (std::size_t i = 0; i < numberOf.size(); ++i) {
        if (numberOf[i] == kNew) {
            numberOf[i] = static_cast<std::int32_t>(replayed.identities.size());
            replayed.identities.push_back(later.identities[i]);
        }
    }
    replayed.memories.resize(replayed.identities.size());
    DayClock clock;
    for (const MergedHistory::Entry& entry : later.reviews) {
        const std::int32_t day = clock.dayOf(entry.time);
        countReview(replayed, day);
        IdentityMemory& identity = replayed.memories[numberOf[entry.identity()]];
        countDay(replayed.days, day, entry, identity.memory);
        applyReview(fsrs, identity.memory, entry.time, day, entry.grade());
        ++identity.reviews;
    }
    replayed.carries.insert(replayed.carries.end(), later.carries.begin(), later.carries.end());
    replayed.problems.insert(replayed.problems.end(), later.problems.begin(), later.problems.end());
    replayed.times.add(later.times);
    return true;
}

} // namespace review
