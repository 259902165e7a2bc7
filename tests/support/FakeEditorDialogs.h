#pragma once

#include "deck/EditorDialogs.h"
#include "import/Import.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The deck editor's questions answered from lists a test fills; what was asked is kept. Once a
// list has run out, every question gets the cautious answer: cancelled, Cancel, no.
class FakeEditorDialogs : public deck::EditorDialogs {
public:
    std::deque<std::optional<std::filesystem::path>> readAnswers;
    std::deque<std::optional<std::filesystem::path>> writeAnswers;
    std::deque<UnsavedAnswer> unsavedAnswers;
    std::deque<bool> nulAnswers;
    std::deque<UnencodableAnswer> unencodableAnswers;
    std::deque<core::OutsideChangeAnswer> outsideChangeAnswers;
    std::deque<std::optional<ImportTarget>> importAnswers;

    std::vector<std::filesystem::path> writePresets;
    std::vector<std::string> unsavedQuestions;
    int nulQuestions = 0;
    // The characters each question about them listed.
    std::vector<std::vector<deck::UnencodableCharacter>> unencodableQuestions;
    std::vector<std::filesystem::path> outsideChangeQuestions;
    std::vector<std::string> failures;
    int importCardsShown = -1;

    std::optional<std::filesystem::path> chooseFileToRead(FileKind) override {
        return next(readAnswers, std::optional<std::filesystem::path>());
    }
    std::optional<std::filesystem::path>
    chooseFileToWrite(FileKind, const std::filesystem::path& preset) override {
        writePresets.push_back(preset);
        return next(writeAnswers, std::optional<std::filesystem::path>());
    }
    UnsavedAnswer askAboutUnsavedEdits(std::string_view deckName) override {
        unsavedQuestions.emplace_back(deckName);
        return next(unsavedAnswers, UnsavedAnswer::Cancel);
    }
    bool mayOverwriteDroppingNul() override {
        ++nulQuestions;
        return next(nulAnswers, false);
    }
    UnencodableAnswer askAboutUnencodable(const std::vector<deck::UnencodableCharacter>& characters,
                                          core::TextEncoding) override {
        unencodableQuestions.push_back(characters);
        return next(unencodableAnswers, UnencodableAnswer{});
    }
    core::OutsideChangeAnswer askAboutOutsideChange(const std::filesystem::path& file) override {
        outsideChangeQuestions.push_back(file);
        return next(outsideChangeAnswers, core::OutsideChangeAnswer::Cancel);
    }
    void showFailure(std::string_view message) override { failures.emplace_back(message); }
    std::optional<ImportTarget> confirmImport(imports::ImportPreview& preview,
                                              std::string_view) override {
        importCardsShown = preview.cardCount();
        return next(importAnswers, std::optional<ImportTarget>());
    }

private:
    template <typename Answer> static Answer next(std::deque<Answer>& answers, Answer otherwise) {
        if (answers.empty())
            return otherwise;
        Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace testing_support
