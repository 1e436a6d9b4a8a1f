// Any bytes as a guide for tomelens-dump's core, through the real reader on a
// real file descriptor: one command in one form per input. The bytes 2..5 of
// the header, which a guide does not interpret, steer it: byte 2 picks the
// command and the form (JSON, text or raw), bytes 3..5 the offset that
// "entry" follows (byte 2's top bit puts it near 4 GiB).
#include <cstdint>
#include <string>

#include "dump_guide.h"
#include "input_file.h"
#include "runtime/cp437.h"

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

bool IsUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t ch;
        std::size_t used = DecodeUtf8(text, at, &ch);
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
