// The text form of a profile: what is read as a profile, what is not, and
// that a change leaves every other line as it was.
#include "platform/services/profile_text.h"

#include <gtest/gtest.h>

namespace {

using namespace profile;

Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

ProfileText Parse(std::string_view bytes) {
    std::optional<ProfileText> text = ParseProfileText(bytes);
    EXPECT_TRUE(text) << bytes;
    return text ? *text : ProfileText{};
}

TEST(ProfileText, ReadsSectionsKeysCommentsAndBlankLines) {
    const std::string file =
        "; a comment\n"
        "# another\n"
        "\n"
        "[Tomelens]\n"
        "Options = 0a0B\n"
        "  Empty=   \r\n"
        "[Other%20app]\n"
        "\tkey%3d1\t=\tff\n";
    ProfileText text = Parse(file);
    ASSERT_NE(FindProfileValue(text, "Tomelens", "Options"), nullptr);
    EXPECT_EQ(*FindProfileValue(text, "Tomelens", "Options"), B({0x0a, 0x0b}));
    ASSERT_NE(FindProfileValue(text, "Tomelens", "Empty"), nullptr);
    EXPECT_TRUE(FindProfileValue(text, "Tomelens", "Empty")->empty());
    ASSERT_NE(FindProfileValue(text, "Other app", "key=1"), nullptr);
    EXPECT_EQ(*FindProfileValue(text, "Other app", "key=1"), B({0xff}));
    // Names are exact: no other case, no key of another application.
    EXPECT_EQ(FindProfileValue(text, "tomelens", "Options"), nullptr);
    EXPECT_EQ(FindProfileValue(text, "Other app", "Options"), nullptr);
    EXPECT_EQ(FormatProfileText(text), file);
}

TEST(ProfileText, AnEmptyFileAndAFileWithoutALastLineFeedAreProfiles) {
    EXPECT_TRUE(ParseProfileText(""));
    ProfileText text = Parse("[a]\nk=01");
    ASSERT_NE(FindProfileValue(text, "a", "k"), nullptr);
    EXPECT_EQ(FormatProfileText(text), "[a]\nk=01\n");
}

TEST(ProfileText, DamagedOrForeignTextIsNoProfile) {
    const std::string cases[] = {
        std::string("[a]\nk=01\0\n", 10),  // a NUL byte: binary
        "k=01\n",                          // a key before any application
        "[a]\nk=0g\n",                     // not hex
        "[a]\nk=012\n",                    // half a byte
        "[a]\nk=hello world\n",            // another program's text value
        "[a]\njust words\n",               // neither key nor application
        "[a\nk=01\n",                      // unclosed
        "[]\n",                            // empty application name
        "[a]\n=01\n",                      // empty key name
        "[a b]\n",                         // a blank inside a name
        "[a%2]\n",                         // a cut escape
        "[a%zz]\n",                        // a bad escape
        "[a%00]\n",                        // a NUL in a name
        "[a]\nk=01\n[a]\n",                // an application twice
        "[a]\nk=01\nk=02\n",               // a key twice
        "[a]\nk\xe9=01\n",                 // a byte that is not written as is
        std::string(kMaxProfileFileBytes + 1, ';'),  // too large to be ours
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(ParseProfileText(bytes)) << bytes.substr(0, 40);
}

TEST(ProfileText, TheSameKeyInTwoApplicationsIsTwoValues) {
    ProfileText text = Parse("[a]\nk=01\n[b]\nk=02\n");
    EXPECT_EQ(*FindProfileValue(text, "a", "k"), B({1}));
    EXPECT_EQ(*FindProfileValue(text, "b", "k"), B({2}));
}

TEST(ProfileText, NamesOfAnyBytesAreWrittenReadablyAndReadBack) {
    const std::string names[] = {"Tomelens", "a b", "x=y", "[z]", "100%", ";lead", "#lead",
                                 "\x01\x7f\x80\xff", "tab\there", "~!\"$&'()*+,-./:<>?@\\^_`{|}"};
    for (const std::string& name : names) {
        ProfileText text;
        ASSERT_TRUE(SetProfileValue(text, name, name, B({1, 2})));
        const std::string file = FormatProfileText(text);
        for (char c : file) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u == '\n' || (u >= ' ' && u <= '~')) << name;
        }
        ProfileText back = Parse(file);
        ASSERT_NE(FindProfileValue(back, name, name), nullptr) << file;
        EXPECT_EQ(*FindProfileValue(back, name, name), B({1, 2}));
    }
    EXPECT_EQ(EscapeProfileName("a b=%"), "a%20b%3d%25");
}

TEST(ProfileText, SettingAValueChangesItsLineAndNoOther) {
    const std::string file =
        "; kept\r\n"
        "[a]\n"
        "one = 01\n"
        "two = 02 \n"
        "\n"
        "; about b\n"
        "[b]\n"
        "x=AA\n";
    ProfileText text = Parse(file);
    ASSERT_TRUE(SetProfileValue(text, "a", "one", B({0x10, 0x20})));
    EXPECT_EQ(FormatProfileText(text),
              "; kept\r\n[a]\none = 1020\ntwo = 02 \n\n; about b\n[b]\nx=AA\n");

    // A new key follows the application's last key, before the lines that
    // lead to the next application.
    ASSERT_TRUE(SetProfileValue(text, "a", "three", B({3})));
    EXPECT_EQ(FormatProfileText(text),
              "; kept\r\n[a]\none = 1020\ntwo = 02 \nthree = 03\n\n; about b\n[b]\nx=AA\n");

    // A new application comes at the end, after a blank line.
    ASSERT_TRUE(SetProfileValue(text, "c", "k", B({})));
    EXPECT_EQ(FormatProfileText(text),
              "; kept\r\n[a]\none = 1020\ntwo = 02 \nthree = 03\n\n; about b\n[b]\nx=AA\n"
              "\n[c]\nk = \n");
}

TEST(ProfileText, RefusesNamesAndValuesItCannotKeep) {
    ProfileText text;
    EXPECT_FALSE(SetProfileValue(text, "", "k", B({1})));
    EXPECT_FALSE(SetProfileValue(text, "a", "", B({1})));
    EXPECT_FALSE(SetProfileValue(text, std::string("a\0b", 3), "k", B({1})));
    EXPECT_FALSE(SetProfileValue(text, "a", "k", Bytes(kMaxValueBytes + 1, 0)));
    EXPECT_TRUE(text.lines.empty());
    EXPECT_TRUE(SetProfileValue(text, "a", "k", Bytes(kMaxValueBytes, 0xee)));
    EXPECT_EQ(FindProfileValue(Parse(FormatProfileText(text)), "a", "k")->size(), kMaxValueBytes);
}

TEST(ProfileText, RemovingTakesOutOnlyWhatItNames) {
    ProfileText text = Parse("; c\n[a]\nk=01\n; inside a\nl=02\n[b]\nk=03\n");
    EXPECT_FALSE(RemoveProfileKey(text, "a", "nothing"));
    EXPECT_FALSE(RemoveProfileKey(text, "none", "k"));
    EXPECT_TRUE(RemoveProfileKey(text, "a", "k"));
    EXPECT_EQ(FormatProfileText(text), "; c\n[a]\n; inside a\nl=02\n[b]\nk=03\n");
    EXPECT_TRUE(RemoveProfileApplication(text, "a"));
    EXPECT_FALSE(RemoveProfileApplication(text, "a"));
    EXPECT_EQ(FormatProfileText(text), "; c\n; inside a\n[b]\nk=03\n");
}

}  // namespace
