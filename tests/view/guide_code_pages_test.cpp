// Which code page the viewer shows a guide in: the reader's choice for it,
// else the one the command line gives, else the one found in its text.
#include "view/guide_code_pages.h"

#include <gtest/gtest.h>

#include "runtime/file_identity.h"
#include "support/code_page_text.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

// What the lookup was asked, and what it answers.
std::string askedPath;
std::uint64_t askedSize = 0;
std::string askedTitle;
// Null stands for a reader who has chosen nothing for the guide.
const CodePage* answer = nullptr;

// Stands in for the store of remembered choices. It notes its arguments for the test to compare
// and returns whatever answer points to, whichever guide is asked about.
const CodePage* Lookup(const std::string& path, std::uint64_t size, const GuideHeader& header) {
    askedPath = path;
    askedSize = size;
    askedTitle = std::string(GuideTitle(header));
    return answer;
}

class GuideCodePagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GuideBuilder g;
        g.Title(In866("Справочник"));
        g.AddShort({{In866("Выделение памяти"), GuideBuilder::Ref(1)}, {In866("Освобождение памяти"), GuideBuilder::Ref(1)}});
        g.AddLong({In866("Функция выделяет блок памяти заданного размера и возвращает указатель на него.")});
        bytes_ = g.Build();
        path_ = AbsolutePathOf(dir_.Write("r.ng", bytes_));
        ASSERT_TRUE(OpenGuideFile(path_.c_str(), &guide_));
        ReadStoredHeader(guide_.file, &guide_.header);
    }
    // The lookup and the given code page live outside the fixture, so left set they would decide
    // the page in the next test as well.
    void TearDown() override {
        CloseGuide(guide_);
        SetRememberedCodePageLookup(nullptr);
        SetGivenCodePage(nullptr);
        answer = nullptr;
    }
    TempDir dir_;
    Bytes bytes_;
    std::string path_;
    // Starts without a file because gtest runs TearDown, and so CloseGuide, even when the ASSERT
    // in SetUp fails.
    GuideFile guide_{false, kNoFile, {}, 0};
};

TEST_F(GuideCodePagesTest, TheChoiceThenTheCodePageGivenThenTheOneFound) {
    // With no lookup set and no page given, only the text is left to decide, and In866 wrote it in
    // 866.
    const GuideCodePage found = CodePageOfGuide(path_, guide_);
    EXPECT_EQ(found.page->number, 866);
    EXPECT_EQ(found.source, CodePageSource::kFound);
    EXPECT_EQ(KnownCodePageOf(path_), 0) << "found by whoever reads the guide";

    // The text is still in 866, so 855 here shows that a given page outranks the one found.
    SetGivenCodePage(FindCodePage(855));
    EXPECT_EQ(CodePageOfGuide(path_, guide_).page->number, 855);
    EXPECT_EQ(CodePageOfGuide(path_, guide_).source, CodePageSource::kGiven);
    EXPECT_EQ(KnownCodePageOf(path_), 855);

    SetRememberedCodePageLookup(Lookup);
    answer = FindCodePage(437);
    const GuideCodePage chosen = CodePageOfGuide(path_, guide_);
    EXPECT_EQ(chosen.page->number, 437);
    EXPECT_EQ(chosen.source, CodePageSource::kChosen);
    EXPECT_EQ(askedPath, path_);
    EXPECT_EQ(askedSize, bytes_.size());
    EXPECT_EQ(askedTitle, In866("Справочник"));
    // Emptied so that the check below proves KnownCodePageOf asked the lookup itself; the path
    // from the call before would pass it otherwise.
    askedPath.clear();
    EXPECT_EQ(KnownCodePageOf(path_), 437);
    EXPECT_EQ(askedPath, path_) << "the file is opened for its size and header";

    // No choice for this file: the code page given.
    answer = nullptr;
    EXPECT_EQ(CodePageOfGuide(path_, guide_).source, CodePageSource::kGiven);
    // This file was never written, yet the given page still answers, as it depends on nothing in
    // the file.
    EXPECT_EQ(KnownCodePageOf(dir_.File("gone.ng")), 855);
}

}  // namespace
