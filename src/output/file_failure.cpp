/*
 * Builds the text of failure messages and shows them in a message box. Reasons, whether from an
 * output file's outcome or a profile error, are worded first through MessageText, then put as the
 * second insert into the message that says what failed.
 */
#include "output/file_failure.h"

#include <cstring>

#include "options/support_files.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "runtime/current_directory.h"

std::string MessageText(USHORT id, std::string_view first, std::string_view second) {
    char text[512] = {};
    WinLoadString(NULLHANDLE, NULLHANDLE, id, sizeof text, text);
    const std::string_view bytes(text);
    // Three bytes for each source byte is enough, since no code page 437 character needs more in
    // UTF-8; the resize then cuts the string to what was written.
    std::string utf8(bytes.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(WriteCodePageTextAsUtf8(Cp437(), bytes, utf8.data()) - utf8.data()));
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Inserts go straight to the output and are not scanned again, so a file named "a%2.txt"
        // keeps its "%2". A "%" before anything but 1 or 2 is copied as it stands.
        if (utf8[i] == '%' && i + 1 < utf8.size() && (utf8[i + 1] == '1' || utf8[i + 1] == '2')) {
            out += utf8[i + 1] == '1' ? first : second;
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string QuotedFileName(std::string_view name) { return "\"" + CompleteName(name) + "\""; }

std::string SystemReason(int error) { return MessageText(kStrReasonSystem, std::strerror(error)); }

std::string ReasonOf(const RtOutcome& outcome) {
    switch (outcome.refusal) {
        case RtRefusal::kNone: break;
        case RtRefusal::kSymbolicLink: return MessageText(kStrReasonSymbolicLink);
        case RtRefusal::kNotRegularFile: return MessageText(kStrReasonNotRegularFile);
        case RtRefusal::kReadOnly: return MessageText(kStrReasonReadOnly);
        case RtRefusal::kSystem: return SystemReason(outcome.error);
    }
    // Reached for kNone, which has no reason to tell.
    return std::string();
}

void TellFailure(HWND owner, USHORT whatId, std::string_view file, std::string_view reason) {
    const std::string text = MessageText(whatId, file, reason);
    const std::string caption = MessageText(kStrMessageCaption);
    WinMessageBoxUtf8(HWND_DESKTOP, owner, text.c_str(), caption.c_str(), whatId, MB_OK | MB_ERROR | MB_MOVEABLE);
}

namespace {

std::string ProfileReason(const PRFERRINFO& why) {
    switch (why.reason) {
        case PRFERR_SYMBOLIC_LINK: return MessageText(kStrReasonSymbolicLink);
        case PRFERR_NOT_A_FILE: return MessageText(kStrReasonNotRegularFile);
        case PRFERR_READ_ONLY: return MessageText(kStrReasonReadOnly);
        case PRFERR_NOT_A_PROFILE: return MessageText(kStrReasonNotAProfile);
        case PRFERR_TOO_LARGE: return MessageText(kStrReasonTooLarge);
        case PRFERR_LOCKED: return MessageText(kStrReasonLocked);
        case PRFERR_SYSTEM: return SystemReason(why.error);
        // An unlisted code still gives a reason, worded as for EINVAL.
        default: return SystemReason(EINVAL);
    }
}

}  // namespace

void TellSaveOptionsFailure(HWND owner, const PRFERRINFO& why) {
    std::string reason = ProfileReason(why);
    // The inner reason is wrapped, so the box names both the profile and the ".new" file beside it
    // that the failure concerns.
    if (why.newFile) reason = MessageText(kStrReasonOfNewFile, QuotedFileName(std::string(ProfilePath) + ".new"), reason);
    TellFailure(owner, kStrSaveOptionsFailed, QuotedFileName(ProfilePath), reason);
}
