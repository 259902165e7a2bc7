#pragma once

#include "ui/DeckEditorDialogs.h"

#include <QStringList>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

// The deck editor's questions answered from lists a test fills; what was asked is kept.
class FakeDeckEditorDialogs : public ui::DeckEditorDialogs {
public:
    std::deque<std::optional<std::filesystem::path>> readAnswers;
    std::deque<std::optional<std::filesystem::path>> writeAnswers;
    std::deque<UnsavedAnswer> unsavedAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<ImportTarget>> importAnswers;
    std::deque<UnencodableAnswer> unencodableAnswers;

    std::vector<std::filesystem::path> writePresets;
    QStringList unsavedQuestions;
    QStringList confirmations;
    QStringList failures;
    int importCardsShown = -1;
    // Each question about characters the deck cannot hold: its list, and whether substitutes
    // were offered.
    std::vector<QStringList> unencodableLists;
    std::vector<bool> substitutesOffered;

    std::optional<std::filesystem::path> chooseFileToRead(FileKind) override {
        return next(readAnswers, std::optional<std::filesystem::path>());
    }
    std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind, const std::filesystem::path& preset) override {
        writePresets.push_back(preset);
        return next(writeAnswers, std::optional<std::filesystem::path>());
    }
    UnsavedAnswer askAboutUnsavedEdits(const QString& deckName) override {
        unsavedQuestions << deckName;
        return next(unsavedAnswers, UnsavedAnswer::Cancel);
    }
    bool confirm(const QString& text, const QString&) override {
        confirmations << text;
        return next(confirmAnswers, false);
    }
    void showFailure(const QString& text) override { failures << text; }
    UnencodableAnswer askAboutUnencodable(const QString&, const QStringList& characters,
                                          bool offered) override {
        unencodableLists.push_back(characters);
        substitutesOffered.push_back(offered);
        return next(unencodableAnswers, UnencodableAnswer{});
    }
    std::optional<ImportTarget> confirmImport(const deck::ImportPreview& preview,
                                              const QString&) override;

private:
    template <typename Answer> static Answer next(std::deque<Answer>& answers, Answer otherwise) {
        if (answers.empty())
            return otherwise;
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
