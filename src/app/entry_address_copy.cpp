/*
 * Builds an address from the place on show and puts it on the clipboard; with no entry on show,
 * nothing is copied.
 */
#include "app/entry_address_copy.h"

#include "reading/entry_address.h"
#include "view/places.h"

std::string AddressOnShow() {
    GuidePlace place;
    if (!PlaceOnShow(&place)) return {};
    return MakeEntryAddress(place.path, place.entry);
}

void CopyAddress(HWND client) {
    const std::string address = AddressOnShow();
    if (!address.empty()) WinSetClipboardTextUtf8(WinQueryAnchorBlock(client), address.c_str(), CLIPF_PRIMARY);
}
