#include "json_stream.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "runtime/ascii_words.h"
#include "runtime/cp437.h"

namespace {

// Every byte's form inside a JSON string: its character in UTF-8, with the
// quote, the backslash and control characters escaped as nlohmann-json
// escapes them.
struct JsonForm {
    u8 length;
    char bytes[6];
};

const std::array<JsonForm, 256>& JsonForms() {
    static const std::array<JsonForm, 256> forms = [] {
        std::array<JsonForm, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char16_t c = Cp437ToUnicode(static_cast<u8>(b));
            std::string text;
            switch (c) {
                case u'"': text = "\\\""; break;
                case u'\\': text = "\\\\"; break;
                case u'\b': text = "\\b"; break;
                case u'\f': text = "\\f"; break;
                case u'\n': text = "\\n"; break;
                case u'\r': text = "\\r"; break;
                case u'\t': text = "\\t"; break;
                default:
                    if (c < 0x20) {
                        static const char kHex[] = "0123456789abcdef";
                        text = std::string("\\u00") + kHex[c >> 4] + kHex[c & 0xF];
                    } else {
                        AppendUtf8(text, c);
                    }
            }
            t[b].length = static_cast<u8>(text.size());
            std::memcpy(t[b].bytes, text.data(), text.size());
        }
        return t;
    }();
    return forms;
}

}  // namespace

void JsonStream::NewMemberLine() {
    Level& level = levels_[depth_ - 1];
    out_.Append(level.members > 0 ? std::string_view(",\n") : std::string_view("\n"));
    char* at = out_.Reserve(2 * static_cast<std::size_t>(depth_));
    std::memset(at, ' ', 2 * static_cast<std::size_t>(depth_));
    out_.Commit(at + 2 * depth_);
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
    const Level level = levels_[--depth_];
    if (level.members > 0) {
        out_.Append('\n');
        char* at = out_.Reserve(2 * static_cast<std::size_t>(depth_));
        std::memset(at, ' ', 2 * static_cast<std::size_t>(depth_));
        out_.Commit(at + 2 * depth_);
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

void JsonStream::String(std::string_view cp437) {
    BeforeValue();
    const std::array<JsonForm, 256>& forms = JsonForms();
    char* at = out_.Reserve(6 * cp437.size() + 2);
    *at++ = '"';
    const char* in = cp437.data();
    const std::size_t size = cp437.size();
    for (std::size_t i = 0; i < size;) {
        // Printable ASCII goes sixteen bytes at a time, up to the first byte
        // that is not, or that must be escaped.
        while (size - i >= 16) {
            const unsigned others = NonAsciiBytes(reinterpret_cast<const u8*>(in + i), AsciiRun::JsonPlain);
            std::memcpy(at, in + i, 16);  // past the first other byte is written over
            if (others == 0) {
                i += 16;
                at += 16;
                continue;
            }
            const unsigned plain = static_cast<unsigned>(std::countr_zero(others));
            i += plain;
            at += plain;
            break;
        }
        if (i == size) break;
        const JsonForm& form = forms[static_cast<u8>(in[i++])];
        std::memcpy(at, form.bytes, 6);  // the bytes past its length are written over next
        at += form.length;
    }
    *at++ = '"';
    out_.Commit(at);
}
