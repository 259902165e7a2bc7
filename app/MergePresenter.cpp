#include "MergePresenter.h"

#include "MergeWords.h"
#include "MergeableCopy.h"
#include "MergedCopyAside.h"
#include "core/Errors.h"

#include <algorithm>

namespace app {

namespace {

using Kind = MergeDifference::Kind;

// Enough of a question to know the card by; a line of megabytes is not put on the screen whole.
constexpr std::size_t kShownBytes = 300;

std::string shown(std::string_view bytes, core::TextEncoding encoding) {
    const std::string_view prefix = core::prefixOfWholeCharacters(bytes, encoding, kShownBytes);
    std::string text = core::decodeToUtf8(prefix, encoding);
    if (prefix.size() < bytes.size())
        text += "…";
    return text;
}

std::string_view doesOf(Kind kind) {
    switch (kind) {
    case Kind::LearnedThere:
        return "記憶完了にします";
    case Kind::LearnedHere:
        return "記憶完了のままです";
    case Kind::LapsedThere:
        return "未修に戻します";
    case Kind::LapsedHere:
        return "未修のままです";
    case Kind::EditedThere:
        return "相手の文にします";
    case Kind::EditedHere:
        return "こちらの文のままです";
    case Kind::EditedOnBoth:
        return "両方残します";
    case Kind::OnlyThere:
        return "デッキに足します";
    case Kind::OnlyHere:
        return "残します";
    case Kind::DeletedHere:
        return "足しません";
    case Kind::DeletedThere:
        return "デッキから除きます";
    case Kind::ExplanationDiffers:
        return "こちらの解説のままです";
    case Kind::Title:
    case Kind::FontSize:
    case Kind::Encoding:
        return "こちらのままです";
    }
    return "";
}

std::string_view doesOf(BothEditedChoice choice) {
    switch (choice) {
    case BothEditedChoice::KeepBoth:
        return "両方残します";
    case BothEditedChoice::KeepHere:
        return "こちらの文だけ残します";
    case BothEditedChoice::KeepThere:
        return "相手の文だけ残します";
    }
    return "";
}

std::string numberOf(const std::optional<std::int32_t>& card) {
    return card ? std::to_string(*card + 1) : std::string();
}

std::string countsOf(const MergeCounts& counts) {
    return "同じ " + std::to_string(counts.same) + " 枚、相手で覚えた " +
           std::to_string(counts.learnedThere) + " 枚、相手でもう一度 " +
           std::to_string(counts.lapsedThere) + " 枚、書き換えた " + std::to_string(counts.edited) +
           " 枚、相手で足した " + std::to_string(counts.added) + " 枚、両方で書き換えた " +
           std::to_string(counts.inQuestion) + " 組、こちらだけ " +
           std::to_string(counts.onlyHere) + " 枚、削除した " + std::to_string(counts.deleted) +
           " 枚";
}

std::string nameOf(const std::filesystem::path& path) {
    return core::displayPath(path.filename());
}

std::string refusalOf(CopyRefusal refusal, const std::filesystem::path& copy,
                      core::TextEncoding copyEncoding) {
    switch (refusal) {
    case CopyRefusal::None:
        return {};
    case CopyRefusal::SharesNoCard:
        return nameOf(copy) + " にはデッキと同じカードが 1 枚もないので、別のデッキとみなして"
                              "統合しません。";
    case CopyRefusal::OtherEncoding:
        return nameOf(copy) + " はデッキと文字コードが違うので統合しません（" +
               std::string(copyEncoding == core::TextEncoding::Utf8 ? "UTF-8" : "Shift-JIS") +
               "）。文字コードをそろえてから統合してください。";
    }
    return {};
}

} // namespace

MergeReading readMerge(MergeDeck deck, const std::filesystem::path& copy) {
    MergeReading reading;
    reading.deck = {std::move(deck.lines), deck.encoding};
    if (const auto why = whyNotADeck(reading.deck.lines, false)) {
        reading.refusal = "開いているデッキが統合できる形ではありません（" + *why +
                          "）。デッキ編集で点検してから統合してください。";
        return reading;
    }
    try {
        reading.copy = readDeckFile(copy);
        reading.copyStamp = core::stampFile(copy);
    } catch (const core::Exception& error) {
        reading.refusal = error.what();
        return reading;
    }
    reading.refusal =
        refusalOf(checkMergeable(reading.copy, reading.deck), copy, reading.copy.encoding);
    if (!reading.refusal.empty())
        return reading;
    // A copy beside the deck shares its history folder: what either side did is in it.
    if (!deck.path.empty())
        reading.history = review::readHistory(review::historyFolderOf(deck.path));
    reading.merge = mergeDecks({reading.deck.lines, reading.deck.encoding},
                               {reading.copy.lines, reading.copy.encoding}, reading.history);
    return reading;
}

MergePresenter::MergePresenter(std::filesystem::path deck, std::filesystem::path copy)
    : deck_(std::move(deck))
    , copy_(std::move(copy)) {
    view_.caption = "競合コピーの統合";
    view_.heading = nameOf(copy_) + " をデッキ " + nameOf(deck_) + " に統合します";
}

void MergePresenter::readingStarted() {
    view_.busy = true;
    view_.mergeEnabled = false;
    view_.status = nameOf(copy_) + " と履歴を読んで、デッキと突き合わせています…";
}

void MergePresenter::readingDone(MergeReading reading) {
    reading_ = std::move(reading);
    view_.busy = false;
    view_.counts.clear();
    view_.header.clear();
    view_.cards.clear();
    rowCards_.clear();
    if (!reading_.refusal.empty()) {
        view_.status = reading_.refusal;
        view_.mergeEnabled = false;
        return;
    }
    // Choices are made again on a new reading: the rows may stand for other cards now.
    choices_.clear();
    listDifferences();
    view_.counts = countsOf(reading_.merge.counts);
    view_.mergeEnabled = true;
    view_.status =
        reading_.merge.changed
            ? "統合 で相手の変更をデッキに取り込みます。保存するまでファイルは変わりません。"
            : "デッキに取り込む変更はありません。統合 でコピーだけを片付けます。";
}

void MergePresenter::listDifferences() {
    for (const MergeDifference& difference : reading_.merge.differences) {
        MergeRow row;
        row.what = differenceName(difference.kind);
        row.does = doesOf(difference.kind);
        row.cardHere = numberOf(difference.cardHere);
        row.cardThere = numberOf(difference.cardThere);
        row.text = shown(difference.text, reading_.deck.encoding);
        row.textThere = shown(difference.textThere, reading_.copy.encoding);
        row.choosable = difference.kind == Kind::EditedOnBoth;
        const bool header = difference.kind == Kind::Title || difference.kind == Kind::FontSize ||
                            difference.kind == Kind::Encoding;
        if (header) {
            view_.header.push_back(std::move(row));
        } else {
            view_.cards.push_back(std::move(row));
            rowCards_.push_back(difference.cardHere.value_or(-1));
        }
    }
}

void MergePresenter::choose(std::size_t row, BothEditedChoice choice) {
    if (row >= view_.cards.size() || !view_.cards[row].choosable)
        return;
    view_.cards[row].choice = choice;
    view_.cards[row].does = doesOf(choice);
    choices_[rowCards_[row]] = choice;
}

core::LineList MergePresenter::mergedLines() const {
    const bool chose = std::any_of(choices_.begin(), choices_.end(), [](const auto& choice) {
        return choice.second != BothEditedChoice::KeepBoth;
    });
    if (!chose)
        return reading_.merge.lines;
    return mergeDecks({reading_.deck.lines, reading_.deck.encoding},
                      {reading_.copy.lines, reading_.copy.encoding}, reading_.history, choices_)
        .lines;
}

std::string MergePresenter::moveCopyAside() const {
    // A copy gone already is said as any other that cannot be moved.
    std::error_code statusError;
    if (std::filesystem::exists(std::filesystem::symlink_status(copy_, statusError)) &&
        copyChangedSinceReading())
        return nameOf(copy_) +
               " は読んだ後で書き換えられたので、移さずに残しています。もう一度統合してください";
    try {
        const std::filesystem::path to = app::moveCopyAside(deck_, copy_);
        const std::filesystem::path relative = to.lexically_relative(deck_.parent_path());
        return nameOf(copy_) + " を統合し、" + core::displayPath(relative.empty() ? to : relative) +
               " に移しました";
    } catch (const core::Exception& error) {
        return nameOf(copy_) + " を統合しましたが、移せませんでした（" + error.what() +
               "）。コピーはそのまま残しています";
    }
}

bool MergePresenter::copyChangedSinceReading() const {
    return core::fileChangedSince(copy_, reading_.copyStamp);
}

} // namespace app
