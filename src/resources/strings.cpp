#include "resources/resources.h"

// The colour dialog loads ids 0..17; their order is that of the colour
// indices it offers.
const StringTemplate ColorNameStrings[kStringCount] = {
    {0, "White"},      {1, "Black"},       {2, "Background"}, {3, "Blue"},
    {4, "Red"},        {5, "Pink"},        {6, "Green"},      {7, "Cyan"},
    {8, "Yellow"},     {9, "Neutral"},     {10, "Dark Gray"}, {11, "Dark Blue"},
    {12, "Dark Red"},  {13, "Dark Pink"},  {14, "Dark Green"}, {15, "Dark Cyan"},
    {16, "Brown"},     {17, "Pale Gray"},  {18, ""},          {19, ""},
    {20, ""},          {21, ""},           {22, ""},          {23, ""},
    {24, ""},          {25, ""},           {26, ""},          {27, ""},
    {28, ""},          {29, ""},           {30, ""},          {31, ""},
};

// The messages of failed outputs and saves: what was not done, then why.
const StringTemplate MessageStrings[kMessageStringCount] = {
    {kStrMessageCaption, "Tomelens"},
    {kStrCopyToFileFailed, "The marked text was not written to %1.\n%2"},
    {kStrAppendToFileFailed, "The marked text was not added to %1.\n%2"},
    {kStrPrintFailed, "The marked text was not printed.\n%2"},
    {kStrPrintToDeviceFailed, "The marked text was not printed on %1.\n%2"},
    {kStrSaveOptionsFailed, "The options were not saved in %1.\n%2"},
    {kStrReasonSystem, "%1."},
    {kStrReasonSymbolicLink, "It is a symbolic link, which is not followed."},
    {kStrReasonNotRegularFile, "It is not a regular file."},
    {kStrReasonReadOnly, "It is read-only."},
    {kStrReasonLocked, "Another program is saving it and holds its lock."},
    {kStrReasonNotAProfile, "It is not a profile: it is left as it is."},
    {kStrReasonTooLarge, "It would grow too large to be read back."},
    {kStrReasonTimedOut, "The printer did not take it within %1 seconds."},
    {kStrReasonNoSpooler, "The print program lp was not found in PATH."},
    {kStrReasonSpoolerFailed, "lp ended with exit status %1."},
    {kStrReasonSpoolerSaid, "lp said: %1"},
    {kStrReasonPrinterBusy, "Earlier printouts are still under way."},
    {kStrReasonOfNewFile, "The file %1 beside it: %2"},
    {kStrReasonSpoolerSignal, "lp was ended by signal %1."},
};

// What the conveniences of a daily reader tell: the open-guide dialog's
// folder line, a drop refused, a second window that did not start, a
// bookmark that leads nowhere, the bookmarks file.
const StringTemplate ReaderStrings[kReaderStringCount] = {
    {kStrGuidesIn, "Guides in %1:"},
    {kStrNoGuidesIn, "There are no guides in %1."},
    {kStrDropRefused, "%1 was not opened.\n%2"},
    {kStrDropNotLocal, "It is not a file on this computer: only a guide file can be dropped here."},
    {kStrDropText, "It is text, not a file: only a guide file can be dropped here."},
    {kStrDropSeveral, "These are %1 files: drop one guide at a time."},
    {kStrNewWindowFailed, "No new window was opened: %1 did not start.\n%2"},
    {kStrBookmarkGone, "The bookmark \"%1\" leads nowhere.\n%2"},
    {kStrBookmarkNoEntry, "The bookmark \"%1\" names no entry of %2: its first entry is shown."},
    {kStrBookmarksNotSaved, "The bookmarks were not saved in %1.\n%2"},
    {kStrBookmarksKeptCopy, "%1 was not a bookmarks file this program can keep: it is kept as %2."},
    {kStrMoreBookmarks, "%1 more in Edit bookmarks..."},
    {kStrNoBookmarks, "(no bookmarks yet)"},
    {kStrBookmarkPlace, "In %1 (%2)"},
    {kStrReasonNotXbel, "It is not an XBEL bookmarks file."},
    {kStrReasonGuideGone, "Its guide %1 is gone: %2."},
    {kStrDropWhat, "What was dropped"},
};

// The code pages' texts.
const StringTemplate CodePageStrings[kCodePageStringCount] = {
    {kStrCodePageFound, "(found)"},
    {kStrCodePageLacks, "Code page %1 has no \"%2\": it is in no line of this guide."},
    {kStrCodePagesLack, "Guides whose code page has no \"%2\": %1; it is in none of their lines."},
};
