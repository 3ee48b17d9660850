// SHA-256 against the published test vectors, and lengths on both sides of the padding's block edge.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Sha256.h"

namespace {

TEST(Sha256, MatchesThePublishedVectors) {
    const struct {
        // A std::string rather than a literal, so that long rows such as the million letters can
        // be built by count.
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55 bytes leave room for the length in one block, 56 do not; 64 fill a block exactly.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    };
    // Padding adds at least one marker byte and an 8-byte length: 55 + 9 = 64 fits one block, 56 +
    // 9 = 65 spills into a second. A failure prints the input's size, since the input itself can
    // be a million characters.
    for (const auto& c : cases) EXPECT_EQ(gm::Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
}

// SHA-256 works on 32-bit words that are written out high byte first. For "abc" the first word is
// ba7816bf and the last f20015ad, so words stored low byte first would begin with 0xbf and end
// with 0xf2.
TEST(Sha256, TheDigestBytesAreTheHexInOrder) {
    const auto bytes = gm::Sha256("abc");
    EXPECT_EQ(bytes.front(), 0xba);
    EXPECT_EQ(bytes.back(), 0xad);
}

} // namespace
