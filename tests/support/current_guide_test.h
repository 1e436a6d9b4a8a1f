#pragma once
// A fixture for tests that read a guide as the CurrentGuide: the reader set
// up, each guide written into a folder of the test's own and opened with its
// header loaded, and the CurrentGuide closed when the test ends.
#include <gtest/gtest.h>

#include <string>

#include "guide/guide_reader.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

class CurrentGuideTest : public ::testing::Test {
protected:
    void SetUp() override { InitGuideReader(); }
    void TearDown() override { CloseGuide(CurrentGuide); }

    // Writes `bytes` as `name` and opens them as the CurrentGuide (closing
    // the one before), header loaded.
    void Open(const Bytes& bytes, const std::string& name = "guide.ng") {
        CloseGuide(CurrentGuide);
        const std::string path = dir_.Write(name, bytes);
        ASSERT_TRUE(OpenGuideFile(path.c_str(), &CurrentGuide)) << path;
        LoadGuideHeader(CurrentGuide);
    }

    TempDir dir_;
};
