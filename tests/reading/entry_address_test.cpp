// Entry addresses: made from a path and an offset, read back, and anything
// that is not exactly the form refused.
#include "reading/entry_address.h"

#include <gtest/gtest.h>

namespace {

TEST(EntryAddress, MadeAsAFileUrlWithTheOffsetAsFragment) {
    const struct {
        const char* path;
        u32 offset;
        const char* url;
    } cases[] = {
        {"/home/ann/C.NG", 378, "tomelens:///home/ann/C.NG#378"},
        {"/g/my guide.ng", 4294967295u, "tomelens:///g/my%20guide.ng#4294967295"},
        // What a URL gives a meaning to, and bytes of other names, are escaped.
        {"/a#b?c%d", 0, "tomelens:///a%23b%3Fc%25d#0"},
        {"/\xC3\xA9t\xC3\xA9/x-y_z.~", 1, "tomelens:///%C3%A9t%C3%A9/x-y_z.~#1"},
        {"/s&t+u:v@w", 2, "tomelens:///s%26t%2Bu%3Av%40w#2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MakeEntryAddress(c.path, c.offset), c.url);
        EntryAddress back;
        ASSERT_TRUE(ParseEntryAddress(c.url, &back));
        EXPECT_EQ(back.path, c.path);
        EXPECT_EQ(back.offset, c.offset);
    }
    EXPECT_EQ(EntryAddressPrefix("/a b"), "tomelens:///a%20b#");
}

TEST(EntryAddress, ReadsWhatOtherProgramsLeaveUnescaped) {
    const struct {
        const char* url;
        const char* path;
        u32 offset;
    } cases[] = {
        {"TOMELENS:///x.ng#5", "/x.ng", 5},
        {"Tomelens:///x.ng#5", "/x.ng", 5},
        {"tomelens:///a:b@c!$&'()*+,;=/d.ng#7", "/a:b@c!$&'()*+,;=/d.ng", 7},
        {"tomelens:///%c3%a9.ng#9", "/\xC3\xA9.ng", 9},
        {"tomelens:////twice//slashed#10", "//twice//slashed", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EntryAddress a;
        ASSERT_TRUE(ParseEntryAddress(c.url, &a));
        EXPECT_EQ(a.path, c.path);
        EXPECT_EQ(a.offset, c.offset);
    }
}

TEST(EntryAddress, AnythingButExactlyTheFormIsRefused) {
    const char* cases[] = {
        "",
        "tomelens:",
        "tomelens:/x.ng#5",             // no empty authority
        "tomelens://x.ng#5",            // a host, no path
        "tomelens://host/x.ng#5",       // a host
        "tomelens:x.ng#5",              // relative
        "tomelens:///x.ng",             // no offset
        "tomelens:///x.ng#",            // empty offset
        "tomelens:///x.ng#-5",          // a sign
        "tomelens:///x.ng#+5",
        "tomelens:///x.ng#05",          // a leading zero
        "tomelens:///x.ng#5a",
        "tomelens:///x.ng#0x10",
        "tomelens:///x.ng#4294967296",  // past u32
        "tomelens:///x.ng#99999999999",
        "tomelens:///x.ng#5#6",
        "tomelens:///x.ng?q=1#5",       // a query
        "tomelens:///my guide.ng#5",    // a space as it is
        "tomelens:///\xC3\xA9.ng#5",    // a byte above 0x7F as it is
        "tomelens:///x%2.ng#5",         // bad escapes
        "tomelens:///x%zz.ng#5",
        "tomelens:///x%#5",
        "tomelens:///x%00y.ng#5",       // an encoded zero byte
        "tomelens:///x\ty#5",
        "tomelen:///x.ng#5",            // other schemes
        "file:///x.ng#5",
        "http://x/y#5",
        " tomelens:///x.ng#5",
    };
    for (const char* url : cases) {
        EntryAddress a{"kept", 42};
        EXPECT_FALSE(ParseEntryAddress(url, &a)) << url;
        EXPECT_EQ(a.path, "kept") << url;
        EXPECT_EQ(a.offset, 42u) << url;
    }
    // A zero byte inside the text is no part of a path either.
    EntryAddress a;
    EXPECT_FALSE(ParseEntryAddress(std::string_view("tomelens:///x\0y#5", 17), &a));
}

TEST(EntryAddress, OffsetsAreDecimalWithoutSignOrLeadingZero) {
    u32 offset = 7;
    EXPECT_TRUE(ParseEntryOffset("0", &offset));
    EXPECT_EQ(offset, 0u);
    EXPECT_TRUE(ParseEntryOffset("4294967295", &offset));
    EXPECT_EQ(offset, 4294967295u);
    for (const char* bad : {"", "00", "012", "-1", "+1", " 1", "1 ", "4294967296", "12345678901", "1e3", "0x1"})
        EXPECT_FALSE(ParseEntryOffset(bad, &offset)) << bad;
}

TEST(EntryAddress, IsTheWordMeantAsAnAddress) {
    EXPECT_TRUE(IsEntryAddress("tomelens:anything"));
    EXPECT_TRUE(IsEntryAddress("TOMELENS:"));
    EXPECT_FALSE(IsEntryAddress("tomelens"));
    EXPECT_FALSE(IsEntryAddress("guide.ng"));
    EXPECT_FALSE(IsEntryAddress("./tomelens:x"));
}

TEST(FileUrl, AsAFileManagerPassesAFile) {
    std::string path;
    ASSERT_TRUE(ParseFileUrl("file:///home/ann/my%20guide.ng", &path));
    EXPECT_EQ(path, "/home/ann/my guide.ng");
    ASSERT_TRUE(ParseFileUrl("file://localhost/x.ng", &path));
    EXPECT_EQ(path, "/x.ng");
    ASSERT_TRUE(ParseFileUrl("FILE:///x.ng", &path));
    EXPECT_EQ(path, "/x.ng");
    for (const char* bad : {"file://host/x.ng", "file:/x.ng", "file:x.ng", "file:///x.ng#1", "file:///x.ng?a",
                            "file:///x%00.ng", "file://", "file:///a b"}) {
        path = "kept";
        EXPECT_FALSE(ParseFileUrl(bad, &path)) << bad;
        EXPECT_EQ(path, "kept") << bad;
    }
    EXPECT_TRUE(IsFileUrl("file:whatever"));
    EXPECT_FALSE(IsFileUrl("files/x.ng"));
}

}  // namespace
