#pragma once
// Telling the user that an output or a save failed: a message box owned by
// the main window, with what was not done and the file it concerns, then
// why, in the system's own words where the system gave the reason. The
// texts are the string table's (ids 100..149). Success is never told.
#include <string>
#include <string_view>

#include "platform/api/pm.h"
#include "platform/api/pm_prf.h"
#include "runtime/output_file.h"

// The string `id` with its %1 and %2 replaced, in UTF-8 (the table's code
// page 437 converted, line feeds kept).
std::string MessageText(USHORT id, std::string_view first = {}, std::string_view second = {});

// A name as a message shows it: the full path, in double quotes.
std::string QuotedFileName(std::string_view name);

// Why a file was refused or not written.
std::string ReasonOf(const RtOutcome& outcome);
// The system's words for errno value `error`, as a sentence.
std::string SystemReason(int error);

// Shows the message `whatId` (kStrCopyToFileFailed...) for `file` with
// `reason`, owned by `owner`, and returns once the user has read it.
void TellFailure(HWND owner, USHORT whatId, std::string_view file, std::string_view reason);

// Save Options: the profile at ProfilePath was not written, for `why`.
void TellSaveOptionsFailure(HWND owner, const PRFERRINFO& why);
