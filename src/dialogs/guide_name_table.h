#pragma once
// The guides of the current directory, as the open-guide dialog lists them.
//
// `GuideNameTable` has a slot for every guide found: its file name as the
// directory search returned it, its title and its five credit lines. The
// slot index is the item handle of the guide's entry in the dialog's list;
// `listOrder` gives the slots in the order the list shows them, ascending by
// title. There is no fixed number of slots and no limit on the length of a
// name. Each fill lists the directory afresh; slots start again at 0.
//
// The dialog's window code uses it like this:
//   WM_INITDLG: FillGuideNameTable(); for each slot in listOrder insert
//       slots[slot].title with item handle `slot`; select the top entry.
//   The list's item handles are slot indices of any size: read back the
//   whole handle, not only its low 16 bits.
//   2001 (selection): the credits of the highlighted slot, credits[0..4],
//       go to the static texts 256..260 (or open it with OpenGuideNameSlot
//       and use TrimmedCredit on its header when the file must be read again).
//   2000 (Open): OpenGuideNameSlot(slot, &working); on success CloseGuide
//       on the CurrentGuide and copy `working` over it.
#include <string>
#include <string_view>
#include <vector>

#include "guide/guide_reader.h"
#include "runtime/code_page.h"
#include "runtime/types.h"

struct GuideNameSlot {
    std::string fileName;                // as found, no path
    std::string title;                   // up to its first zero byte, at most 40 characters
    std::string credits[kCreditCount];   // trimmed: see TrimmedCredit
    const CodePage* codePage = &Cp437(); // the title's and credits' (view/guide_code_pages.h)
};

struct GuideNameList {
    std::string directory;               // where the names were found ("." for the current one)
    std::vector<GuideNameSlot> slots;    // in the order of the directory search
    std::vector<u32> listOrder;          // slot indices, ascending by title
};

extern GuideNameList GuideNameTable;

// One-time: initialises the guide reader, then an empty table.
void InitGuideNameTable();

// Credit line `index` (0..4) of `header`: the text of its 66-byte field (up
// to its first zero byte, or the whole field), with every character of code
// 32 or less removed from its end, then from its beginning.
std::string TrimmedCredit(const GuideHeader& header, int index);

// Every file of `directory` that "*.NG" matches (case does not matter) and
// that OpenGuideFile accepts (it begins with "NG" or "EH"), with the title
// and credits of its header. Each file is closed again before the next one is
// opened; the guide reader's state is left alone. A file shorter than the
// header gives zeros for the part it lacks, so empty texts there. With
// `codePages`, each slot gets the code page its guide is shown in (which may
// read a little of its text); otherwise every slot says 437.
GuideNameList BuildGuideNameTable(const std::string& directory, bool codePages = false);

// GuideNameTable := the table of the current directory, with code pages.
// Returns the number of guides found.
u32 FillGuideNameTable();

// Opens the guide of slot `slot` of GuideNameTable into `working` with
// OpenGuideFile (file open, at its start, magic checked again since the file
// may have changed since it was listed). False, with `working` not open,
// when there is no such slot or the file cannot be opened as a guide.
bool OpenGuideNameSlot(u32 slot, GuideFile* working);
