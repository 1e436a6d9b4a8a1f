// Any bytes as a guide for tomelens-dump's core: every command, in JSON, text
// and raw form, through the real reader on a real file descriptor. The bytes
// 2..5 of the header, which a guide does not interpret, pick the offset that
// "entry" follows, so the fuzzer steers that too.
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

    u32 linked = 0;
    for (size_t i = 0; i < 4 && 2 + i < size; ++i) linked |= static_cast<u32>(data[2 + i]) << (8 * i);

    const DumpCommand commands[] = {DumpCommand::Info, DumpCommand::Menus, DumpCommand::First,
                                    DumpCommand::Entry, DumpCommand::All};
    for (DumpCommand command : commands) {
        for (int form = 0; form < 3; ++form) {
            DumpOptions options;
            options.command = command;
            options.offset = linked;
            options.json = form == 0;
            options.raw = form == 2;
            DumpResult r = DumpGuideFile(path, options);
            Check(r.exitCode >= kDumpOk && r.exitCode <= kDumpDamaged);
            // Whatever is wrong is said; UTF-8 output is always valid UTF-8.
            Check(r.exitCode == kDumpOk || !r.err.empty());
            if (!options.raw) Check(IsUtf8(r.out));
        }
    }
    return 0;
}
