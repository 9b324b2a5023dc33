// Lengths of typed texts in characters, and texts cut to fit a byte field.
#include "core/io/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using core::io::characterCount;
using core::io::characterPrefix;

TEST(Utf8Text, CountsCharactersNotBytes) {
    EXPECT_EQ(characterCount(""), 0U);
    EXPECT_EQ(characterCount("Kiln 7"), 6U);
    EXPECT_EQ(characterCount("\xC3\xA4"), 1U);                     // a-umlaut, two bytes
    EXPECT_EQ(characterCount("12345\xC3\xA9"), 6U);                // e-acute, two bytes
    EXPECT_EQ(characterCount("\xE2\x82\xAC\xF0\x9F\x94\xA5"), 2U); // three and four bytes
    // A Windows code page's byte is a character of its own.
    EXPECT_EQ(characterCount("K\xE4ln"), 4U);
}

TEST(Utf8Text, CutsOnlyBetweenCharacters) {
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string prefix;
    };
    const Case cases[] = {
        {"Kiln", 10, "Kiln"},
        {"Kiln", 2, "Ki"},
        {"a\xC3\xA4", 3, "a\xC3\xA4"},
        // The second byte of the umlaut does not fit: the umlaut goes whole.
        {"a\xC3\xA4", 2, "a"},
        {"\xE2\x82\xAC"
         "b",
         2, ""},
        {"\xE2\x82\xAC"
         "b",
         3, "\xE2\x82\xAC"},
        {"K\xE4ln", 2, "K\xE4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterPrefix(c.text, c.maxBytes), c.prefix) << c.text << " in " << c.maxBytes;
    }
}
