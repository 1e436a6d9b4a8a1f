#pragma once
// JSON written as it is made, value by value, into the dump's output: laid
// out exactly as nlohmann-json's dump with an indent of two spaces lays out
// the same document, without holding the document.
#include <string_view>

#include "dump_output.h"
#include "runtime/code_page.h"

class JsonStream {
public:
    // Strings are bytes of `page`.
    JsonStream(DumpOutput& out, const CodePage& page) : out_(out), page_(page) {}

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // A member's name (ASCII, nothing to escape); its value follows.
    void Key(std::string_view name);
    void Number(std::uint64_t value);
    // Code page bytes as a UTF-8 string.
    void String(std::string_view bytes);
    // An ASCII text as a string (nothing to escape).
    void Ascii(std::string_view text);
    void Boolean(bool value);
    // After the document: its closing line feed.
    void End() { out_.Append('\n'); }

private:
    static constexpr int kMaxDepth = 8;
    struct Level {
        bool object;
        u32 members;
    };
    void BeforeValue();
    void NewMemberLine();
    void Indent();  // two spaces a level
    void Close(char bracket);

    DumpOutput& out_;
    const CodePage& page_;
    Level levels_[kMaxDepth] = {};
    int depth_ = 0;
    bool afterKey_ = false;
};
