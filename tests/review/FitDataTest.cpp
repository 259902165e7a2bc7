// What the fit is given and how it is judged: the parameters as the command line takes them, the
// cards' review sequences from the merged history, and the held-out figures.
#include "TimeZone.h"
#include "review/FitEvaluation.h"
#include "review/FsrsModel.h"
#include "review/FsrsParameters.h"
#include "review/ReviewSequences.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace review;

TEST(FsrsParameters, AreReadAsTwentyOneNumbersWithinTheirRanges) {
    EXPECT_EQ(parseParameters(parametersText(kDefaultParameters)), kDefaultParameters);
    FsrsParameters edge = kLowestParameters;
    edge[3] = 100;
    EXPECT_EQ(parseParameters(" " + parametersText(edge) + " "), edge);
    EXPECT_EQ(parseParameters("0.001, 0.001,0.001 ,100,1,0.001,0.001,0.001,0,0,0.001,0.001,0.001,"
                              "0.001,0,0,1,0,0,0.01,0.1"),
              edge);

    const std::string defaults = parametersText(kDefaultParameters);
    const struct {
        std::string text;
        const char* says;
    } refused[] = {
        {"", "1 番目が数として読めません"},
        {defaults.substr(0, defaults.rfind(',')), "20 個しかありません"},
        {defaults + ",0.1", "21 個より多く"},
        {defaults + ",", "22 番目が数として読めません"},
        {"x" + defaults, "1 番目が数として読めません"},
        {"0.212,,2.3065", "2 番目が数として読めません"},
        {"0.212,1.2931,nan" + defaults.substr(defaults.find(",8.2956")), "3 番目が数として"},
        {"0.212,1.2931,1e999" + defaults.substr(defaults.find(",8.2956")), "3 番目が数として"},
        {"0.212,1.2931,2.3065,8.2956,0.5" + defaults.substr(defaults.find(",0.8334")),
         "w4 = 0.500000 は範囲（1.000000 から 10.000000 まで）の外です"},
        {defaults.substr(0, defaults.rfind(',')) + ",0.81", "w20 = 0.810000 は範囲"},
    };
    for (const auto& c : refused) {
        try {
            parseParameters(c.text);
            ADD_FAILURE() << "taken: " << c.text;
        } catch (const ParametersError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.text << " gave " << error.what();
        }
    }
}

TEST(FsrsParameters, CacheKeysSetOnlyOtherParametersApart) {
    EXPECT_EQ(cacheKeyOf(kDefaultParameters), "");
    FsrsParameters other = kDefaultParameters;
    other[20] = 0.5;
    EXPECT_NE(cacheKeyOf(other), "");
    other[20] = 0.4;
    EXPECT_NE(cacheKeyOf(other), cacheKeyOf(clampedParameters(kHighestParameters)));
}

MergedHistory::Entry entry(Seconds time, std::uint32_t identity, Grade grade) {
    return {static_cast<std::uint32_t>(time), identity << 3 | static_cast<std::uint32_t>(grade), 0,
            0};
}

TEST(ReviewSequences, CountDaysAsTheScheduleDoes) {
    const review_testing::TimeZone zone("Asia/Tokyo");
    // 2026-01-05 00:00 +09:00, as seconds since 1970.
    constexpr Seconds kMidnight = 1'767'538'800;
    constexpr Seconds kHour = 3600;
    MergedHistory history;
    history.identities.resize(3);
    history.reviews = {
        entry(kMidnight - 4 * kHour, 1, Grade::Good),   // 01-04 20:00: the cat's first
        entry(kMidnight + 2 * kHour, 1, Grade::Again),  // 01-05 02:00: the same day, before 04:00
        entry(kMidnight + 5 * kHour, 0, Grade::Easy),   // 01-05 05:00: the dog's first
        entry(kMidnight + 5 * kHour, 1, Grade::Good),   // 01-05 05:00: the next day, recalled
        entry(kMidnight + 29 * kHour, 1, Grade::Again), // 01-06 05:00: a lapse
        entry(kMidnight + 30 * kHour, 1, Grade::Good),  // the same day again
        entry(kMidnight + 77 * kHour, 1, Grade::Hard),  // 01-08 05:00
        entry(kMidnight + 78 * kHour, 0, Grade::Again), // 01-08 06:00
    };
    const ReviewSequences sequences = reviewSequences(history);
    // The dog (identity 0), then the cat; identity 2 has no reviews and no sequence.
    ASSERT_EQ(sequences.cardCount(), 2U);
    EXPECT_EQ(sequences.starts, (std::vector<std::uint32_t>{0, 2, 8}));
    const struct {
        std::int32_t elapsedDays;
        std::uint8_t grade;
        std::uint16_t lapses;
    } wanted[] = {{-1, 4, 0}, {3, 1, 0}, {-1, 3, 0}, {0, 1, 0},
                  {1, 3, 0},  {1, 1, 0}, {0, 3, 1},  {2, 2, 1}};
    ASSERT_EQ(sequences.reviews.size(), std::size(wanted));
    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        EXPECT_EQ(sequences.reviews[i].elapsedDays, wanted[i].elapsedDays) << i;
        EXPECT_EQ(sequences.reviews[i].grade, wanted[i].grade) << i;
        EXPECT_EQ(sequences.reviews[i].lapses, wanted[i].lapses) << i;
    }
    EXPECT_EQ(sequences.predictedReviews, 4);

    // The cat edited into a new identity (2), matched to the same deck card: one card's reviews,
    // in the order of time; the dog, in no card of the deck, is a card all the same.
    history.reviews.push_back(entry(kMidnight + 101 * kHour, 2, Grade::Good)); // 01-09 05:00
    LargeVector<std::int32_t> cardOf(3);
    cardOf[0] = -1;
    cardOf[1] = 4;
    cardOf[2] = 4;
    const ReviewSequences edited = reviewSequences(history, cardOf);
    EXPECT_EQ(edited.starts, (std::vector<std::uint32_t>{0, 7, 9}));
    EXPECT_EQ(edited.reviews[6].elapsedDays, 1);
    EXPECT_EQ(edited.reviews[6].lapses, 1);
    EXPECT_EQ(edited.reviews[7].elapsedDays, -1);
    EXPECT_EQ(edited.predictedReviews, 5);
}

TEST(FitEvaluation, LogLossAndRmseInTheBenchmarksBins) {
    // Three cards first graded good, then reviewed after 2, 2 and 30 days: the first two in one
    // bin (the same days bin, second review, no lapses), the third in another.
    ReviewSequences sequences;
    const auto card = [&](std::int32_t elapsed, std::uint8_t grade) {
        sequences.reviews.push_back({100, -1, 3, 0});
        sequences.reviews.push_back({200, elapsed, grade, 0});
        sequences.starts.push_back(static_cast<std::uint32_t>(sequences.reviews.size()));
        ++sequences.predictedReviews;
    };
    card(2, 3);
    card(2, 1);
    card(30, 3);
    const FsrsModel<double> model(kDefaultParameters);
    const double near = model.retrievability(kDefaultParameters[2], 2);
    const double far = model.retrievability(kDefaultParameters[2], 30);
    const FitFigures figures = evaluateParameters(sequences, kDefaultParameters);
    EXPECT_EQ(figures.reviews, 3);
    EXPECT_NEAR(figures.logLoss, -(std::log(near) + std::log(1 - near) + std::log(far)) / 3, 1e-12);
    const double nearGap = 0.5 - near;
    const double farGap = 1 - far;
    EXPECT_NEAR(figures.rmseBins, std::sqrt((2 * nearGap * nearGap + farGap * farGap) / 3), 1e-12);

    // Only the reviews from the time given count; none gives nothing.
    EXPECT_EQ(evaluateParameters(sequences, kDefaultParameters, 150).reviews, 3);
    EXPECT_EQ(evaluateParameters(sequences, kDefaultParameters, 201).reviews, 0);
    EXPECT_EQ(evaluateParameters(sequences, kDefaultParameters, 0, 200).reviews, 0);
}

} // namespace
