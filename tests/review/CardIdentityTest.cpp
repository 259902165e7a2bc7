#include "review/CardIdentity.h"

#include "TemporaryFolder.h"
#include "review/ComputerName.h"
#include "review/Sha256.h"
#include "review/Xxh64.h"

#include <gtest/gtest.h>

namespace {

using review::identityOf;

TEST(CardIdentity, HashesAreThePublishedOnes) {
    // XXH64's and SHA-256's published values, so scripts elsewhere get the same identities.
    EXPECT_EQ(review::xxh64(""), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(review::xxh64("a"), 0xD24EC4F1A98C6E5BULL);
    EXPECT_EQ(review::xxh64("abc"), 0x44BC2CF5AD770999ULL);
    const auto digest = review::sha256("abc");
    const std::array<std::uint8_t, 4> head = {0xba, 0x78, 0x16, 0xbf};
    const std::array<std::uint8_t, 4> tail = {0xf2, 0x00, 0x15, 0xad};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), digest.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), digest.end() - 4));
    // Two blocks: the padding spills into a second one.
    const auto longer = review::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(longer[0], 0x24);
    EXPECT_EQ(longer[31], 0xc1);
}

TEST(CardIdentity, ContentDecidesNotSidesOrTrailingBlanks) {
    const auto card = identityOf("彼は若すぎる。", "He is too young.");
    EXPECT_EQ(identityOf("He is too young.", "彼は若すぎる。"), card);
    EXPECT_EQ(identityOf("彼は若すぎる。 \t", "He is too young.  "), card);
    EXPECT_NE(identityOf("彼は若すぎる。", "He is too young"), card);
    EXPECT_NE(identityOf(" 彼は若すぎる。", "He is too young."), card);
    EXPECT_NE(identityOf("彼は若すぎる。He is too young.", ""), card);
    EXPECT_EQ(review::identityFromHex(review::toHex(card)), card);
    for (const char* bad :
         {"", "0123", "0123456789abcdef0123456789abcdeg", "0123456789ABCDEF0123456789ABCDEF",
          // the larger hash first: not a form the program writes
          "ffffffffffffffff0000000000000000"})
        EXPECT_FALSE(review::identityFromHex(bad)) << bad;
}

TEST(CardIdentity, ComputerNameHidesTheMachineIdAndStaysTheSame) {
    const testing_support::TemporaryFolder folder;
    const auto machineId =
        testing_support::writeFile(folder / "machine-id", "0123456789abcdef0123456789abcdef\n");
    const std::string name = review::computerName(machineId, folder / "config", 1000);
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(name.find("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(review::computerName(machineId, folder / "config", 1000), name);
    EXPECT_NE(review::computerName(machineId, folder / "config", 1001), name);
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));

    // Without a machine id, a random name is made once and kept.
    const std::string kept = review::computerName(folder / "none", folder / "config", 1000);
    EXPECT_EQ(kept.size(), 16u);
    EXPECT_NE(kept, name);
    EXPECT_EQ(review::computerName(folder / "none", folder / "config", 1000), kept);
}

} // namespace
