#pragma once
// Text of a test in a code page: the bytes a guide written there holds for
// characters given in UTF-8. Every character must be in the code page.
#include <gtest/gtest.h>

#include <string>

#include "runtime/code_page.h"

inline std::string InCodePage(int number, const std::string& utf8) {
    std::string bytes;
    char32_t bad = 0;
    const CodePage* page = FindCodePage(number);
    EXPECT_TRUE(page != nullptr && Utf8ToCodePageExactly(*page, utf8, &bytes, &bad)) << number << ": " << utf8;
    return bytes;
}

inline std::string In866(const std::string& utf8) { return InCodePage(866, utf8); }
