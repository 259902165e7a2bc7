#include "FitEvaluation.h"

#include "FsrsModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace review {

namespace {

// The bin of a figure on a logarithmic scale of the given base: the benchmark rounds
// base^floor(log_base x) times a constant, and distinct exponents give distinct bins.
int binOf(double value, double base) {
    return static_cast<int>(std::floor(std::log(value) / std::log(base)));
}

struct Bin {
    double recalled = 0;
    double predicted = 0;
    std::int64_t reviews = 0;
};

} // namespace

FitFigures evaluateParameters(const ReviewSequences& sequences, const FsrsParameters& parameters,
                              std::uint32_t fromTime, std::uint32_t toTime) {
    const FsrsModel<double> model(parameters);
    std::map<std::tuple<int, int, int>, Bin> bins;
    FitFigures figures;
    double loss = 0;
    for (std::size_t card = 0; card < sequences.cardCount(); ++card) {
        const std::uint32_t begin = sequences.starts[card];
        const std::uint32_t end = sequences.starts[card + 1];
        if (sequences.reviews[end - 1].time < fromTime || sequences.reviews[begin].time >= toTime)
            continue;
        FsrsModel<double>::State state = model.first(sequences.reviews[begin].grade);
        for (std::uint32_t k = begin + 1; k < end && sequences.reviews[k].time < toTime; ++k) {
            const SequenceReview& review = sequences.reviews[k];
            if (review.predicted() && review.time >= fromTime) {
                const double p =
                    std::clamp(model.retrievability(state.stability, review.elapsedDays),
                               kSurestRecall, 1 - kSurestRecall);
                const double y = review.recalled() ? 1 : 0;
                loss -= review.recalled() ? std::log(p) : std::log(1 - p);
                ++figures.reviews;
                Bin& bin = bins[{binOf(review.elapsedDays, 3.62), binOf(k - begin + 1, 1.89),
                                 review.lapses == 0 ? -1 : binOf(review.lapses, 1.73)}];
                bin.recalled += y;
                bin.predicted += p;
                ++bin.reviews;
            }
            state = model.next(state, review.elapsedDays, review.grade);
        }
    }
    if (figures.reviews == 0)
        return figures;
    figures.logLoss = loss / static_cast<double>(figures.reviews);
    double squares = 0;
    for (const auto& [key, bin] : bins) {
        const double n = static_cast<double>(bin.reviews);
        const double gap = bin.recalled / n - bin.predicted / n;
        squares += gap * gap * n;
    }
    figures.rmseBins = std::sqrt(squares / static_cast<double>(figures.reviews));
    return figures;
}

} // namespace review
