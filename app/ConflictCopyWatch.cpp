#include "ConflictCopyWatch.h"

#include "core/Errors.h"

#include <algorithm>

namespace app {

bool ConflictCopyWatch::isCopy(const ConflictCopy& candidate, const core::LineList& deckLines,
                               std::vector<Verdict>& verdicts) const {
    if (nameAloneTells(candidate.tool))
        return true;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(candidate.path, error);
    const auto modified = std::filesystem::last_write_time(candidate.path, error);
    if (error)
        return false;
    const auto known =
        std::find_if(verdicts_.begin(), verdicts_.end(), [&](const Verdict& verdict) {
            return verdict.path == candidate.path && verdict.size == size &&
                   verdict.modified == modified;
        });
    const bool copy =
        known != verdicts_.end() ? known->isCopy : readsAsCopyOf(candidate.path, deckLines);
    verdicts.push_back({candidate.path, size, modified, copy});
    return copy;
}

std::optional<std::string> ConflictCopyWatch::look(const std::filesystem::path& deck,
                                                   const core::LineList& deckLines) {
    if (deck != deck_)
        verdicts_.clear();
    std::vector<ConflictCopy> copies;
    std::vector<Verdict> verdicts;
    if (!deck.empty()) {
        for (ConflictCopy& candidate : conflictCopyCandidates(deck)) {
            if (isCopy(candidate, deckLines, verdicts))
                copies.push_back(std::move(candidate));
        }
    }
    verdicts_ = std::move(verdicts);
    const bool same = looked_ && copies == copies_;
    looked_ = true;
    deck_ = deck;
    copies_ = std::move(copies);
    if (same)
        return std::nullopt;
    return conflictCopyNotice(copies_);
}

std::string conflictCopyNotice(const std::vector<ConflictCopy>& copies) {
    if (copies.empty())
        return {};
    std::string notice = "別のコンピューターで保存したデッキが残っています: " +
                         core::displayPath(copies.front().path.filename());
    if (copies.size() > 1)
        notice += " ほか " + std::to_string(copies.size() - 1) + " 件";
    notice += "。ファイル > 競合コピーを統合 で取り込めます";
    return notice;
}

std::string noConflictCopyNotice(const std::filesystem::path& deck) {
    return deck.empty() ? "保存していないデッキには競合コピーがありません"
                        : "デッキの横に競合コピーは見つかりませんでした";
}

} // namespace app
