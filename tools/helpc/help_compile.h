#pragma once
// The help compiler's core: turns the help library source into the
// library file "Tomelens.HLP", and checks that the library has a panel for
// every id the program's resources name and that every link leads to one.
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/pm_types.h"
#include "platform/services/help_library.h"

// Written in the source where the version goes (panel 30010).
inline constexpr std::string_view kVersionMark = "@VERSION@";

// The panels the program names: every panel of help table 1 and its
// subtables, and those it asks for itself (Help for Help, the keys help,
// the guide menus' keys, product information). Sorted, each once.
std::vector<USHORT> PanelsTheProgramNames();

// One line for each panel of `wanted` the library lacks, and for each link
// that leads nowhere.
std::vector<std::string> CheckHelpLibrary(const HelpLibrary& library, const std::vector<USHORT>& wanted);

struct CompiledHelp {
    std::string library;              // the library file; empty when there are errors
    std::vector<std::string> errors;  // "line N: ..." or what the check found
};

// The source with the version put in, read, checked and written as a library.
CompiledHelp CompileHelpSource(std::string_view source, std::string_view version,
                               const std::vector<USHORT>& wanted);
