// A typed answer compared with the card's, two sentences of 500 bytes each: word by word for
// English, character by character for Japanese. Held against the plainest alignment of the same
// bytes, an edit distance byte by byte, and for information against a plain comparison of them.
#include "FastestRuns.h"
#include "review/AnswerComparison.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kSentenceBytes = 500;
constexpr int kRepetitions = 5;

// Words of an English drill sentence, repeated to the length; the typed one has a word wrong,
// one left out, one added and another case, as a learner's would.
std::string englishSentence(bool typed) {
    const char* const words[] = {"When",   "I",     "was",   "a",      "child,", "my",
                                 "father", "used",  "to",    "take",   "me",     "to",
                                 "the",    "river", "every", "summer", "and",    "we"};
    std::string sentence;
    for (std::size_t i = 0; sentence.size() < kSentenceBytes - 10; ++i) {
        std::string word = words[i % std::size(words)];
        if (typed && i == 7)
            word = "uses";
        if (typed && i == 20)
            continue;
        if (typed && i == 33)
            sentence += "very ";
        if (typed && i == 40)
            word = "RIVER";
        sentence += word + ' ';
    }
    sentence.resize(kSentenceBytes - 1, 'x');
    return sentence + '.';
}

std::string japaneseSentence(bool typed) {
    const std::string kana = "子供のころ、父は毎年夏になると私を川へ連れて行ってくれた。";
    std::string sentence;
    while (sentence.size() + kana.size() <= kSentenceBytes)
        sentence += kana;
    if (typed)
        sentence.replace(9, 3, "は");
    sentence.resize(kSentenceBytes - kSentenceBytes % 3, ' ');
    while (sentence.size() < kSentenceBytes)
        sentence += '.';
    return sentence;
}

const std::string& english(bool typed) {
    static const std::string sentences[] = {englishSentence(false), englishSentence(true)};
    return sentences[typed ? 1 : 0];
}

const std::string& japanese(bool typed) {
    static const std::string sentences[] = {japaneseSentence(false), japaneseSentence(true)};
    return sentences[typed ? 1 : 0];
}

void compareEnglish(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(review::compareAnswer(english(true), english(false), {}));
}

void compareJapanese(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            review::compareAnswer(japanese(true), japanese(false), {true, false}));
}

// The fewest edits from one byte string to the other, in two rows: the alignment without words.
int byteEditDistance(const std::string& a, const std::string& b) {
    std::vector<int> previous(b.size() + 1);
    std::vector<int> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1),
                                   previous[j] + 1, current[j - 1] + 1});
        std::swap(previous, current);
    }
    return previous[b.size()];
}

void editDistanceOfTheBytes(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(byteEditDistance(english(true), english(false)));
}

void compareTheBytes(benchmark::State& state) {
    for (auto _ : state) {
        const std::string& a = english(true);
        const std::string& b = english(false);
        benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), std::min(a.size(), b.size())));
    }
}

void printSummary(const bench::FastestRuns& figures) {
    const double englishMs = figures.cpuMilliseconds("compareEnglish");
    const double japaneseMs = figures.cpuMilliseconds("compareJapanese");
    const double distanceMs = figures.cpuMilliseconds("editDistanceOfTheBytes");
    std::printf("\nProcessor time of the fastest of %d runs each:\n", kRepetitions);
    std::printf("  %-56s %7.1f µs  (under 1 ms) %s\n", "English, word by word", englishMs * 1e3,
                englishMs < 1.0 ? "holds" : "DOES NOT HOLD");
    std::printf("  %-56s %7.1f µs  (under 1 ms) %s\n", "Japanese, character by character",
                japaneseMs * 1e3, japaneseMs < 1.0 ? "holds" : "DOES NOT HOLD");
    std::printf("  %-56s %7.2f  (%.1f µs)\n", "English comparison / edit distance of the bytes",
                englishMs / distanceMs, distanceMs * 1e3);
    std::printf("  %-56s %7.0f  (%.0f ns)\n", "English comparison / memcmp of the bytes",
                englishMs / figures.cpuMilliseconds("compareTheBytes"),
                figures.cpuNanoseconds("compareTheBytes"));
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto timed = [](const char* name, void (*function)(benchmark::State&)) {
        return bench::fastestOf(
            benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond),
            kRepetitions);
    };
    timed("compareEnglish", compareEnglish);
    timed("compareJapanese", compareJapanese);
    timed("editDistanceOfTheBytes", editDistanceOfTheBytes);
    timed("compareTheBytes", compareTheBytes)->Unit(benchmark::kNanosecond);
    bench::runAndSummarise(printSummary);
    return 0;
}
