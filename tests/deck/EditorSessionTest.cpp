// The deck editor's policies without a window: how a save goes, what an import targets, where
// the cursor goes after a command.
#include "deck/EditorSession.h"

#include "DeckText.h"
#include "FakeEditorDialogs.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

using core::OutsideChangeAnswer;
using deck::Column;
using deck::EditorDialogs;
using deck::EditorSession;
using deck_testing::deckBytes;
using deck_testing::questions;
using testing_support::FakeEditorDialogs;
using testing_support::readFile;
using testing_support::TemporaryFolder;
using testing_support::writeFile;

const std::string kFiveCards = deckBytes({"five", "3", "12", "q1", "a1", "e1", "q2", "a2", "e2",
                                          "q3", "a3", "e3", "q4", "a4", "e4", "q5", "a5", "e5"});

// A session on a deck file it opened.
struct Opened {
    TemporaryFolder folder;
    FakeEditorDialogs dialogs;
    EditorSession session{dialogs};
    std::filesystem::path deckPath;

    explicit Opened(const std::string& bytes = kFiveCards) {
        deckPath = writeFile(folder / "deck.dat", bytes);
        dialogs.readAnswers = {deckPath};
        session.openDeck();
    }
};

struct SaveCase {
    const char* name;
    // What the file held, and what changes on disk before the save (empty: nothing).
    std::string fileBytes;
    std::string outsideBytes;
    // What the user types into card 1's explanation before saving.
    std::string typed;
    std::deque<OutsideChangeAnswer> outsideAnswers;
    std::deque<bool> nulAnswers;
    std::deque<EditorDialogs::UnencodableAnswer> unencodableAnswers;
    // Where a "save elsewhere" goes.
    bool elsewhereChosen;
    bool saved;
    // What the deck file holds afterwards: "typed" (the edit), "outside" (the outside change),
    // "file" (what it held before).
    const char* fileHolds;
    bool stillModified;
};

class EditorSaveTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(EditorSaveTest, SavePolicy) {
    const SaveCase& c = GetParam();
    Opened opened(c.fileBytes);
    opened.session.setCell({0, Column::Explanation}, c.typed);
    if (!c.outsideBytes.empty())
        writeFile(opened.deckPath, c.outsideBytes);
    opened.dialogs.outsideChangeAnswers = c.outsideAnswers;
    opened.dialogs.nulAnswers = c.nulAnswers;
    opened.dialogs.unencodableAnswers = c.unencodableAnswers;
    const auto elsewhere = opened.folder / "elsewhere.dat";
    if (c.elsewhereChosen)
        opened.dialogs.writeAnswers = {elsewhere};

    EXPECT_EQ(opened.session.save(), c.saved);

    const std::string file = readFile(opened.deckPath);
    const std::string expected = std::string(c.fileHolds) == "outside" ? c.outsideBytes
                                 : std::string(c.fileHolds) == "file"  ? c.fileBytes
                                                                       : std::string();
    if (expected.empty()) {
        EXPECT_NE(file.find(c.typed), std::string::npos) << file;
    } else {
        EXPECT_EQ(file, expected);
    }
    EXPECT_EQ(opened.session.document().isModified(), c.stillModified);
    if (c.elsewhereChosen) {
        EXPECT_NE(readFile(elsewhere).find(c.typed), std::string::npos);
    }
    EXPECT_EQ(opened.dialogs.outsideChangeQuestions.size(), c.outsideAnswers.size());
}

const EditorDialogs::UnencodableAnswer kAsUtf8{EditorDialogs::UnencodableAnswer::Kind::SaveAsUtf8};
const EditorDialogs::UnencodableAnswer kCancel{EditorDialogs::UnencodableAnswer::Kind::Cancel};

const std::string kWithNul = deckBytes({"n", "1", "12", "q", "a", "e"}) + std::string("\0tail", 5);
const std::string kOutside = kFiveCards + deckBytes({"q6", "a6", "e6"});

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSaveTest,
    ::testing::Values(
        SaveCase{"Plain", kFiveCards, "", "typed", {}, {}, {}, false, true, "typed", false},
        SaveCase{"NulRefused", kWithNul, "", "typed", {}, {false}, {}, false, false, "file", true},
        SaveCase{"NulAccepted", kWithNul, "", "typed", {}, {true}, {}, false, true, "typed", false},
        SaveCase{
            "Utf8Refused", kFiveCards, "", "笑顔 😀", {}, {}, {kCancel}, false, false, "file", true},
        SaveCase{"Utf8Accepted",
                 kFiveCards,
                 "",
                 "笑顔 😀",
                 {},
                 {},
                 {kAsUtf8},
                 false,
                 true,
                 "typed",
                 false},
        SaveCase{"OutsideCancel",
                 kFiveCards,
                 kOutside,
                 "typed",
                 {OutsideChangeAnswer::Cancel},
                 {},
                 {},
                 false,
                 false,
                 "outside",
                 true},
        SaveCase{"OutsideSaveAnyway",
                 kFiveCards,
                 kOutside,
                 "typed",
                 {OutsideChangeAnswer::SaveAnyway},
                 {},
                 {},
                 false,
                 true,
                 "typed",
                 false},
        SaveCase{"OutsideReload",
                 kFiveCards,
                 kOutside,
                 "typed",
                 {OutsideChangeAnswer::Reload},
                 {},
                 {},
                 false,
                 false,
                 "outside",
                 false},
        SaveCase{"OutsideElsewhere",
                 kFiveCards,
                 kOutside,
                 "typed",
                 {OutsideChangeAnswer::SaveElsewhere},
                 {},
                 {},
                 true,
                 true,
                 "outside",
                 false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EditorSession, ReloadAfterAnOutsideChangeShowsTheFilesCards) {
    Opened opened;
    opened.session.setCell({0, Column::Question}, "typed");
    writeFile(opened.deckPath, kOutside);
    opened.dialogs.outsideChangeAnswers = {OutsideChangeAnswer::Reload};
    EXPECT_FALSE(opened.session.save());
    EXPECT_EQ(questions(opened.session.document()), "q1q2q3|q4q5q6");
    EXPECT_FALSE(opened.session.document().canUndo());
}

TEST(EditorSession, AFailedSaveKeepsTheDeckAndTheFileAndSaysWhy) {
    Opened opened;
    opened.session.setCell({0, Column::Question}, "typed");
    opened.dialogs.writeAnswers = {opened.folder / "no/such/deck.dat"};
    EXPECT_FALSE(opened.session.saveAs());
    ASSERT_EQ(opened.dialogs.failures.size(), 1u);
    EXPECT_EQ(opened.dialogs.failures[0].rfind("保存できませんでした", 0), 0u);
    EXPECT_TRUE(opened.session.document().isModified());
    EXPECT_EQ(opened.session.document().path(), opened.deckPath);
    EXPECT_EQ(readFile(opened.deckPath), kFiveCards);
}

TEST(EditorSession, ANewDecksSaveOffersItsTitleInTheLastDecksFolder) {
    Opened opened;
    opened.dialogs.unsavedAnswers = {};
    opened.session.newDeck();
    opened.session.setTitle("動物/鳥");
    EXPECT_FALSE(opened.session.save());
    ASSERT_EQ(opened.dialogs.writePresets.size(), 1u);
    EXPECT_EQ(opened.dialogs.writePresets[0], opened.folder / "動物_鳥.dat");
}

TEST(EditorSession, AnImportAppendsAsOneEditAndSelectsTheNewCards) {
    Opened opened;
    const auto source = writeFile(opened.folder / "cards.tsv", "lion\tライオン\nbear\tくま\n");
    opened.dialogs.readAnswers = {source};
    opened.dialogs.importAnswers = {EditorDialogs::ImportTarget::AppendToDeck};
    opened.session.importCards();
    EXPECT_EQ(questions(opened.session.document()), "q1q2q3lionbear|q4q5");
    EXPECT_EQ(opened.session.view().focus.rows, (std::vector<std::int32_t>{3, 4}));
    opened.session.undo();
    EXPECT_EQ(questions(opened.session.document()), "q1q2q3|q4q5");
}

TEST(EditorSession, AnImportedDeckCountsAsUnsavedUntilSaved) {
    Opened opened;
    const auto source = writeFile(opened.folder / "cards.tsv", "lion\tライオン\nbear\tくま\n");
    opened.dialogs.readAnswers = {source};
    opened.dialogs.importAnswers = {EditorDialogs::ImportTarget::NewDeck};
    opened.session.importCards();
    EXPECT_EQ(questions(opened.session.document()), "lionbear|");
    EXPECT_TRUE(opened.session.document().isModified());
    EXPECT_EQ(opened.session.document().title(), "cards");

    // Another import, an open or a new deck over it asks first; Cancel keeps it.
    opened.dialogs.unsavedAnswers = {EditorDialogs::UnsavedAnswer::Cancel};
    opened.dialogs.readAnswers = {opened.deckPath};
    opened.session.openDeck();
    EXPECT_EQ(opened.dialogs.unsavedQuestions, std::vector<std::string>{"無題"});
    EXPECT_EQ(questions(opened.session.document()), "lionbear|");
    EXPECT_FALSE(opened.session.maySetDeckAside());
}

TEST(EditorSession, MovesLeaveTheMovedCardsSelected) {
    Opened opened;
    opened.session.moveToLearned({0, 2}, {0, Column::Answer});
    EXPECT_EQ(questions(opened.session.document()), "q2|q4q5q1q3");
    EXPECT_EQ(opened.session.view().focus.rows, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(opened.session.view().focus.current, (deck::Cell{3, Column::Answer}));

    opened.session.moveToUnlearned({1, 3}, {1, Column::Question});
    EXPECT_EQ(questions(opened.session.document()), "q2q4q1|q5q3");
    EXPECT_EQ(opened.session.view().focus.rows, (std::vector<std::int32_t>{1, 2}));

    opened.session.moveCardDown({2, Column::Question});
    EXPECT_EQ(questions(opened.session.document()), "q2q4|q1q5q3");
    EXPECT_EQ(opened.session.view().focus.rows, std::vector<std::int32_t>{2});
}

TEST(EditorSession, TheCheckListsWhatReadingTheFileFoundEvenAfterTheFileIsGone) {
    Opened opened(deckBytes({"cut", "x", "12", "q1", "a1", "e1", "q2"}));
    std::filesystem::rename(opened.deckPath, opened.folder / "renamed.dat");
    opened.session.check();
    const auto& problems = opened.session.view().problems;
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[1].line, 7);
    EXPECT_EQ(problems[1].row, 1);
    EXPECT_TRUE(opened.session.view().problemsShown);

    opened.session.setCell({0, Column::Question}, "edited");
    EXPECT_TRUE(opened.session.view().problemsStale);
}

} // namespace
