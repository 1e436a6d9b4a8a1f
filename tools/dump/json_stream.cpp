/*
 * Writes JSON tokens straight into the DumpOutput, keeping only a stack of open levels with their
 * member counts. Each value first passes BeforeValue, which sets the comma, line feed and indent
 * unless Key has already done so. The caller must pair each Begin with its End.
 */
#include "json_stream.h"

#include <cstring>

#include "runtime/code_page.h"

void JsonStream::Indent() {
    const std::size_t width = 2 * static_cast<std::size_t>(depth_);
    char* at = out_.Reserve(width);
    std::memset(at, ' ', width);
    out_.Commit(at + width);
}

void JsonStream::NewMemberLine() {
    // Needs an open level: at depth 0 there is no levels_[depth_ - 1], so callers test depth_
    // first.
    Level& level = levels_[depth_ - 1];
    out_.Append(level.members > 0 ? std::string_view(",\n") : std::string_view("\n"));
    Indent();
    ++level.members;
}

void JsonStream::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ > 0) NewMemberLine();
}

void JsonStream::BeginObject() {
    BeforeValue();
    out_.Append('{');
    if (depth_ < kMaxDepth) levels_[depth_++] = Level{true, 0};
}

void JsonStream::BeginArray() {
    BeforeValue();
    out_.Append('[');
    if (depth_ < kMaxDepth) levels_[depth_++] = Level{false, 0};
}

void JsonStream::Close(char bracket) {
    if (depth_ == 0) return;
    // Popped before indenting, so that the bracket lines up with the line that opened it. An empty
    // level stays on one line, as "[]".
    const Level level = levels_[--depth_];
    if (level.members > 0) {
        out_.Append('\n');
        Indent();
    }
    out_.Append(bracket);
}

void JsonStream::EndObject() { Close('}'); }
void JsonStream::EndArray() { Close(']'); }

void JsonStream::Key(std::string_view name) {
    if (depth_ > 0) NewMemberLine();
    out_.Append('"');
    out_.Append(name);
    out_.Append("\": ");
    afterKey_ = true;
}

void JsonStream::Number(std::uint64_t value) {
    BeforeValue();
    out_.AppendNumber(value);
}

void JsonStream::String(std::string_view bytes) {
    BeforeValue();
    char* at = out_.Reserve(6 * bytes.size() + 2);
    *at++ = '"';
    at = WriteCodePageAsJsonText(page_, bytes, at);
    *at++ = '"';
    out_.Commit(at);
}

void JsonStream::Ascii(std::string_view text) {
    BeforeValue();
    out_.Append('"');
    out_.Append(text);
    out_.Append('"');
}

void JsonStream::Boolean(bool value) {
    BeforeValue();
    out_.Append(value ? "true" : "false");
}
