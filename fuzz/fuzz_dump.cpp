// Any bytes as a guide for tomelens-dump's core, through the real reader on a
// real file descriptor: one command in one form per input. The bytes 2..5 of
// the header, which a guide does not interpret, steer it: byte 2 picks the
// command and the form (JSON, text or raw), bytes 3..5 the offset that
// "entry" follows (byte 2's top bit puts it near 4 GiB).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "dump_guide.h"
#include "input_file.h"
#include "runtime/code_page.h"

namespace {

// Well-formed UTF-8 (as DecodeUtf8 takes it); ASCII eight bytes at a time.
// The harness's own loop carries no coverage: it would only tell the fuzzer
// about the checking, and it costs a call for every compare.
[[clang::no_sanitize("coverage")]] bool IsUtf8(const std::string& text) {
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        if (size - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                at += 8;
                continue;
            }
        }
        char32_t ch;
        const std::size_t used = DecodeUtf8(text, at, &ch);
        if (used == 0) return false;
        at += used;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = StoreFuzzInput(data, size);

    const u8 pick = size > 2 ? data[2] : 0;
    u32 linked = 0;
    for (size_t i = 0; i < 3 && 3 + i < size; ++i) linked |= static_cast<u32>(data[3 + i]) << (8 * i);
    if (pick & 0x80) linked |= 0xFF000000u;

    const DumpCommand commands[] = {DumpCommand::Info, DumpCommand::Menus, DumpCommand::First,
                                    DumpCommand::Entry, DumpCommand::All};
    const int form = (pick & 0x7F) / 5 % 3;
    DumpOptions options;
    options.command = commands[(pick & 0x7F) % 5];
    options.offset = linked;
    options.json = form == 0;
    options.raw = form == 2;
    DumpResult r = DumpGuideFile(path, options);
    Check(r.exitCode >= kDumpOk && r.exitCode <= kDumpDamaged);
    // Whatever is wrong is said; UTF-8 output is always valid UTF-8.
    Check(r.exitCode == kDumpOk || !r.err.empty());
    if (!options.raw) Check(IsUtf8(r.out));
    return 0;
}
