#include "MergeCommand.h"

#include "TerminalText.h"
#include "app/DeckFile.h"
#include "app/DeckMerge.h"
#include "app/HistoryUnion.h"
#include "app/MergeWords.h"
#include "app/MergeableCopy.h"
#include "app/MergedCopyAside.h"
#include "core/FileStamp.h"
#include "review/History.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace deckcli {

namespace {

using Kind = app::MergeDifference::Kind;

std::string numberOf(const std::optional<std::int32_t>& card) {
    return card ? std::to_string(*card + 1) : std::string("-");
}

// What the copy's differences are, a line each, the texts in the terminal's encoding.
void writeDifferences(const app::DeckMerge& merged, core::TextEncoding encoding,
                      std::ostream& out) {
    TerminalText terminal(encoding);
    std::string text;
    for (const app::MergeDifference& difference : merged.differences) {
        text += app::differenceName(difference.kind);
        text += '\t';
        text += numberOf(difference.cardHere);
        text += '\t';
        text += numberOf(difference.cardThere);
        text += '\t';
        if (difference.kind == Kind::Encoding)
            text += difference.text;
        else
            terminal.append(text, difference.text);
        if (!difference.textThere.empty()) {
            text += '\t';
            if (difference.kind == Kind::Encoding)
                text += difference.textThere;
            else
                terminal.append(text, difference.textThere);
        }
        text += '\n';
        if (text.size() >= 1 << 20) {
            out << text;
            text.clear();
        }
    }
    out << text;
}

void writeSummary(const std::filesystem::path& copy, const app::MergeCounts& counts,
                  std::ostream& out) {
    out << core::displayPath(copy) << ": 同じ " << counts.same << " 枚、相手で覚えた "
        << counts.learnedThere << " 枚、相手でもう一度 " << counts.lapsedThere << " 枚、書き換えた "
        << counts.edited << " 枚、足した " << counts.added << " 枚、両方で書き換えた "
        << counts.inQuestion << " 組（両方残します）、こちらだけ " << counts.onlyHere
        << " 枚、削除した " << counts.deleted << " 枚\n";
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// A copy that cannot be merged into the deck, named.
void checkCopy(const std::filesystem::path& path, app::DeckFile& copy, app::DeckFile& deck) {
    switch (app::checkMergeable(copy, deck)) {
    case app::CopyRefusal::None:
        return;
    case app::CopyRefusal::SharesNoCard:
        throw core::Exception("ﾌｧｲﾙ " + core::displayPath(path) +
                              " にはデッキと同じカードが 1 枚もないので、別のデッキとみなして"
                              "統合しません");
    case app::CopyRefusal::OtherEncoding:
        throw core::Exception("ﾌｧｲﾙ " + core::displayPath(path) +
                              " はデッキと文字コードが違うので統合しません（" +
                              (copy.encoding == core::TextEncoding::Utf8 ? "UTF-8" : "Shift-JIS") +
                              "）。convert でそろえてから統合してください");
    }
}

} // namespace

MergeOptions takeMergeOptions(std::vector<std::string>& arguments) {
    MergeOptions merge;
    for (auto argument = arguments.begin(); argument != arguments.end() && *argument != "--";) {
        if (*argument == "--dry-run") {
            merge.dryRun = true;
            argument = arguments.erase(argument);
        } else {
            ++argument;
        }
    }
    return merge;
}

int merge(const Options& options, const MergeOptions& merge, std::ostream& out,
          std::ostream& report) {
    if (options.files.size() < 2)
        throw UsageError("merge にはデッキと 1 つ以上のコピーが要ります（--help で使い方）");
    if (options.force || options.encoding || options.title || options.fields)
        throw UsageError("merge は --dry-run のほかにオプションを取りません");
    const std::filesystem::path& deckPath = options.files[0];
    const std::vector<std::filesystem::path> copyPaths(options.files.begin() + 1,
                                                       options.files.end());
    app::DeckFile deck = app::readDeckFile(deckPath);
    const core::FileStamp deckAsRead = core::stampFile(deckPath, deck.lines.readText());
    std::vector<app::DeckFile> copies;
    for (const std::filesystem::path& path : copyPaths) {
        if (sameFile(path, deckPath))
            throw UsageError(core::displayPath(path) + " はデッキそのものです");
        for (std::size_t earlier = 0; earlier < copies.size(); ++earlier) {
            if (sameFile(path, copyPaths[earlier]))
                throw UsageError(core::displayPath(path) + " が 2 度あります");
        }
        copies.push_back(app::readDeckFile(path));
        checkCopy(path, copies.back(), deck);
    }
    review::MergedHistory history = review::readHistory(review::historyFolderOf(deckPath));
    // A copy kept in another folder has a history there: what that side did is in it.
    std::vector<std::filesystem::path> historyFolders{review::historyFolderOf(deckPath)};
    for (const std::filesystem::path& path : copyPaths) {
        const std::filesystem::path folder = review::historyFolderOf(path);
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error) ||
            std::any_of(
                historyFolders.begin(), historyFolders.end(),
                [&](const std::filesystem::path& read) { return core::isSameFile(read, folder); }))
            continue;
        historyFolders.push_back(folder);
        app::addHistory(history, review::readHistory(folder));
        report << "pelnaro-deck: " << core::displayPath(folder)
               << " の履歴も統合の判断に使いました（デッキの履歴のフォルダにはコピーしません）\n";
    }
    for (const std::string& problem : history.problems)
        report << "pelnaro-deck: " << problem << '\n';

    bool changed = false;
    for (std::size_t copy = 0; copy < copies.size(); ++copy) {
        app::DeckMerge merged = app::mergeDecks(
            {deck.lines, deck.encoding}, {copies[copy].lines, copies[copy].encoding}, history);
        writeDifferences(merged, deck.encoding, out);
        writeSummary(copyPaths[copy], merged.counts, out);
        changed = changed || merged.changed;
        deck.lines = std::move(merged.lines);
    }
    if (merge.dryRun) {
        out << "--dry-run なので、デッキもコピーもそのままです\n";
        return 0;
    }
    // The program or the sync tool may have written the deck while the copies were merged; that
    // change is not to be written over.
    if (changed && core::fileChangedSince(deckPath, deckAsRead))
        throw core::Exception(
            core::displayPath(deckPath) +
            " を読んだ後でほかのプログラムが書き換えたので、統合を書きませんでした。"
            "もう一度 merge してください");
    if (changed)
        deck.lines.save(deckPath);
    out << (changed ? core::displayPath(deckPath) + " に保存しました\n"
                    : core::displayPath(deckPath) + " は変わりません\n");
    for (const std::filesystem::path& path : copyPaths)
        out << core::displayPath(path) << " を "
            << core::displayPath(app::moveCopyAside(deckPath, path)) << " に移しました\n";
    return 0;
}

} // namespace deckcli
