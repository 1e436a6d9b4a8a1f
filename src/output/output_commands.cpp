#include "output/output_commands.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "output/file_failure.h"
#include "output/selection.h"
#include "platform/api/pm_printer.h"
#include "resources/resource_ids.h"
#include "runtime/heap.h"
#include "runtime/output_file.h"

namespace {

constexpr u8 kEndOfFileMark = 0x1A;
constexpr u8 kLineEnd[] = {'\r', '\n'};

HWND OwnerOf(HWND pane) { return WinQueryWindow(pane, QW_OWNER); }

// Runs `use` with the marked text in clipboard form (lines end in CR LF);
// nothing when nothing is marked. The buffer is as long as the marked text
// and the character after it, in the clipboard form the copy uses, so the
// copy (which adds no zero byte) always fits. False when nothing is marked.
template <typename Use>
bool WithSelection(HWND pane, Use use) {
    const u32 size = SelectionSize(pane);
    if (size == 0) return false;
    char* buffer = static_cast<char*>(HeapAlloc(size));
    const u32 copied = CopySelectionText(pane, buffer, size);
    use(reinterpret_cast<const u8*>(buffer), copied);
    HeapFree(buffer, size);
    return true;
}

bool IsLineEnd(u8 b) { return b == '\r' || b == '\n'; }

// Where the added text goes, and whether a line end goes before it: at the
// end of the file, or over its last byte when that is an end-of-file mark;
// a CR LF first when the byte before that place is no line end.
struct AppendPlace {
    std::uint64_t at = 0;
    bool lineEndFirst = false;
};

bool FindAppendPlace(RtFile file, std::uint64_t size, AppendPlace* place) {
    place->at = size;
    if (size == 0) return true;
    u8 tail[2] = {};
    const std::size_t want = size >= 2 ? 2 : 1;
    if (RtReadAt(file, size - want, tail + 2 - want, want) != want) return false;
    if (tail[1] == kEndOfFileMark) {
        place->at = size - 1;
        place->lineEndFirst = size >= 2 && !IsLineEnd(tail[0]);
    } else {
        place->lineEndFirst = !IsLineEnd(tail[1]);
    }
    return true;
}

RtOutcome AppendTo(PCSZ path, const u8* text, std::size_t count) {
    RtFile file = kNoFile;
    RtOutcome outcome = RtOpenOutput(path, &file);
    if (!outcome.ok()) return outcome;
    const std::uint64_t size = RtFileSize(file);
    AppendPlace place;
    if (!FindAppendPlace(file, size, &place)) outcome = RtSystemFailure(errno ? errno : EIO);
    if (outcome.ok() && !RtSetPosition(file, place.at)) outcome = RtSystemFailure(errno);
    if (outcome.ok() && place.lineEndFirst) outcome = RtWriteAll(file, kLineEnd, sizeof kLineEnd);
    if (outcome.ok()) outcome = RtWriteAll(file, text, count);
    if (!outcome.ok()) {
        // Back to what the file was, end-of-file mark and all.
        RtTruncate(file, size);
        if (place.at < size && RtSetPosition(file, place.at)) RtWriteAll(file, &kEndOfFileMark, 1);
    }
    const RtOutcome closed = RtCloseOutput(&file);
    return outcome.ok() ? closed : outcome;
}

std::string Seconds(ULONG milliseconds) {
    char text[32];
    if (milliseconds % 1000 == 0)
        std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(milliseconds / 1000));
    else
        std::snprintf(text, sizeof text, "%.1f", milliseconds / 1000.0);
    return text;
}

std::string PrintReason(const PRNRESULT& r) {
    switch (r.outcome) {
        case PRN_SYSTEM: return SystemReason(r.error);
        case PRN_NO_SPOOLER: return MessageText(kStrReasonNoSpooler);
        case PRN_TIMED_OUT: return MessageText(kStrReasonTimedOut, Seconds(r.timeLimit));
        case PRN_SYMBOLIC_LINK: return MessageText(kStrReasonSymbolicLink);
        case PRN_NOT_A_FILE: return MessageText(kStrReasonNotRegularFile);
        case PRN_READ_ONLY: return MessageText(kStrReasonReadOnly);
        case PRN_SPOOLER_FAILED: {
            std::string reason = r.status >= 128
                                     ? MessageText(kStrReasonSpoolerSignal, std::to_string(r.status - 128))
                                     : MessageText(kStrReasonSpoolerFailed, std::to_string(r.status));
            if (r.message[0]) reason += "\n" + MessageText(kStrReasonSpoolerSaid, r.message);
            return reason;
        }
        default: return SystemReason(EIO);
    }
}

}  // namespace

void PrintSelection(HWND pane) {
    const HWND owner = OwnerOf(pane);
    bool started = true;
    // The pane's bytes are in its guide's code page, which lp gets in UTF-8.
    const ULONG codePage = WinQueryWindowCp(pane);
    WithSelection(pane, [&](const u8* text, u32 count) {
        started = PrnPrint(owner, kMsgPrintEnded, text, count, codePage) != NULLHANDLE;
    });
    if (!started) TellFailure(owner, kStrPrintFailed, "", MessageText(kStrReasonPrinterBusy));
}

void PrintEnded(HWND owner, MPARAM job) {
    PRNRESULT r{};
    if (!PrnEndJob(static_cast<HPRINTER>(job), &r) || r.outcome == PRN_DONE) return;
    if (r.spooler)
        TellFailure(owner, kStrPrintFailed, "", PrintReason(r));
    else
        TellFailure(owner, kStrPrintToDeviceFailed, QuotedFileName(r.device), PrintReason(r));
}

void CopySelectionToFile(HWND pane) {
    RtOutcome outcome;
    WithSelection(pane, [&](const u8* text, u32 count) { outcome = RtReplaceFile(kOutputFileName, text, count); });
    if (!outcome.ok()) TellFailure(OwnerOf(pane), kStrCopyToFileFailed, QuotedFileName(kOutputFileName), ReasonOf(outcome));
}

void AppendSelectionToFile(HWND pane) {
    RtOutcome outcome;
    WithSelection(pane, [&](const u8* text, u32 count) { outcome = AppendTo(kOutputFileName, text, count); });
    if (!outcome.ok()) TellFailure(OwnerOf(pane), kStrAppendToFileFailed, QuotedFileName(kOutputFileName), ReasonOf(outcome));
}
