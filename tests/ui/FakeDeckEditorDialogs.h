#pragma once

#include "ui/DeckEditorDialogs.h"

#include <QStringList>
#include <deque>
#include <filesystem>
#include <optional>

// The deck editor's questions answered from lists a test fills; what was asked is kept.
class FakeDeckEditorDialogs : public ui::DeckEditorDialogs {
public:
    std::deque<std::optional<std::filesystem::path>> readAnswers;
    std::deque<std::optional<std::filesystem::path>> writeAnswers;
    std::deque<UnsavedAnswer> unsavedAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<ImportTarget>> importAnswers;

    QStringList unsavedQuestions;
    QStringList confirmations;
    QStringList failures;
    int importCardsShown = -1;

    std::optional<std::filesystem::path> chooseFileToRead(FileKind) override {
        return next(readAnswers, std::optional<std::filesystem::path>());
    }
    std::optional<std::filesystem::path> chooseFileToWrite(FileKind,
                                                           const std::filesystem::path&) override {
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
    std::optional<ImportTarget> confirmImport(deck::ImportPreview& preview,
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
