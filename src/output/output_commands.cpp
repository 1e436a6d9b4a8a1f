#include "output/output_commands.h"

#include "output/selection.h"
#include "platform/api/pm_printer.h"
#include "runtime/heap.h"
#include "runtime/output_file.h"

namespace {

constexpr u8 kEndOfFileMark = 0x1A;

// Where a command writes: a file, or the printer.
struct Output {
    RtFile file = kNoFile;
    HPRINTER printer = NULLHANDLE;
};

using OpenOutput = bool (*)(Output* out);

bool OpenPrinter(Output* out) {
    out->printer = PrnOpen();
    return out->printer != NULLHANDLE;
}

bool OpenFileReplaced(Output* out) {
    return RtOpenOutput(kOutputFileName, RtOutputMode::Replace, &out->file);
}

// Leaves the position where the added text goes: the end of the file, or
// the offset of its last byte when that is an end-of-file mark.
void MoveToAppendPosition(RtFile file) {
    const std::uint64_t size = RtFileSize(file);
    if (size == 0) return;
    u8 last = 0;
    if (RtSetPosition(file, size - 1) && RtRead(file, &last, 1) == 1 && last == kEndOfFileMark) {
        RtSetPosition(file, size - 1);
        return;
    }
    RtSetPosition(file, size);
}

bool OpenFileForAppend(Output* out) {
    if (!RtOpenOutput(kOutputFileName, RtOutputMode::OpenOrCreate, &out->file)) return false;
    MoveToAppendPosition(out->file);
    return true;
}

// A short or failed write is not reported; the output is closed all the same.
void Write(const Output& out, const char* bytes, u32 count) {
    if (out.printer != NULLHANDLE)
        PrnWrite(out.printer, bytes, count);
    else
        RtWrite(out.file, reinterpret_cast<const u8*>(bytes), count);
}

void Close(Output* out) {
    if (out->printer != NULLHANDLE) PrnClose(out->printer);
    out->printer = NULLHANDLE;
    RtClose(&out->file);
}

// The steps the three commands share. The buffer is as long as the marked
// text and the character after it, in the clipboard form the copy uses, so
// the copy (which adds no zero byte) always fits.
void WriteSelectionTo(HWND pane, OpenOutput open) {
    const u32 size = SelectionSize(pane);
    if (size == 0) return;
    Output out;
    if (!open(&out)) return;
    char* buffer = static_cast<char*>(HeapAlloc(size));
    const u32 copied = CopySelectionText(pane, buffer, size);
    Write(out, buffer, copied);
    Close(&out);
    HeapFree(buffer, size);
}

}  // namespace

void PrintSelection(HWND pane) { WriteSelectionTo(pane, OpenPrinter); }

void CopySelectionToFile(HWND pane) { WriteSelectionTo(pane, OpenFileReplaced); }

void AppendSelectionToFile(HWND pane) { WriteSelectionTo(pane, OpenFileForAppend); }
