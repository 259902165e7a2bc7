#include "deck/SaveName.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveName, ATitleBecomesASafeFileNameInTheFolder) {
    const struct {
        std::string title;
        std::string name;
    } cases[] = {
        {"新しいデッキ", "新しいデッキ.dat"},
        {"英文法 1/2: 不定詞", "英文法 1_2_ 不定詞.dat"},
        {"../../etc/passwd", "_.._etc_passwd.dat"},
        {" .hidden. ", "hidden.dat"},
        {"tab\there", "tab_here.dat"},
        {"", "無題.dat"},
        {"..", "無題.dat"},
        {std::string(300, 'a'), std::string(200, 'a') + ".dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(deck::proposedDeckPath(c.title, "/decks"),
                  std::filesystem::path("/decks") / c.name);
    }
    std::string kana;
    for (int i = 0; i < 100; ++i)
        kana += "あ";
    const std::string cut = deck::proposedDeckPath(kana, {}).filename().string();
    EXPECT_EQ(cut.size(), 66 * 3 + 4);
    EXPECT_EQ(deck::proposedDeckPath("x", {}), std::filesystem::path("x.dat"));
}

} // namespace
