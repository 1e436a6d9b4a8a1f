// Any bytes as an entry's address (and as a file: URL, and as an offset):
// what is read back makes the same address again, and an address made from
// what was read reads back the same.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "reading/entry_address.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EntryAddress address;
    if (ParseEntryAddress(text, &address)) {
        Check(!address.path.empty() && address.path[0] == '/');
        Check(address.path.find('\0') == std::string::npos);
        const std::string made = MakeEntryAddress(address.path, address.offset);
        EntryAddress again;
        Check(ParseEntryAddress(made, &again));
        Check(again.path == address.path && again.offset == address.offset);
        Check(IsEntryAddress(text));
    }
    std::string path;
    if (ParseFileUrl(text, &path)) Check(!path.empty() && path[0] == '/' && path.find('\0') == std::string::npos);
    u32 offset = 0;
    if (ParseEntryOffset(text, &offset)) Check(std::to_string(offset) == text);
    // Any bytes as a path: the address made of them reads back as they are.
    if (!text.empty() && text[0] == '/' && text.find('\0') == std::string_view::npos) {
        EntryAddress back;
        Check(ParseEntryAddress(MakeEntryAddress(text, 378), &back));
        Check(back.path == text && back.offset == 378);
    }
    return 0;
}
