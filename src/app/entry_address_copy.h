#pragma once
// File > "Copy ~address": the address of the entry on show
// (reading/entry_address.h) on the clipboard and in the primary selection,
// for a link in a browser, a wiki or an editor.
#include <string>

#include "platform/api/pm.h"

// The address of the entry on show; empty when no entry of a guide is.
std::string AddressOnShow();

void CopyAddress(HWND client);
