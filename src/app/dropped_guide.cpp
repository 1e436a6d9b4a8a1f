#include "app/dropped_guide.h"

#include <string>

#include "app/commands.h"
#include "guide/guide_reader.h"
#include "output/file_failure.h"
#include "resources/resource_ids.h"
#include "view/open_failure.h"
#include "view/history.h"
#include "view/open_guide.h"
#include "view/places.h"

namespace {

void Refuse(HWND client, const std::string& what, const std::string& why) {
    TellFailure(client, kStrDropRefused, what, why);
}

// "It is not a guide file." from "is not a guide file".
std::string Sentence(std::string_view reason) { return "It " + std::string(reason) + "."; }

// As a guide chosen in the open-guide dialog, at its first entry; but as a
// new place in the History, so that Back returns to the guide before.
void OpenDroppedGuide(HWND client, const std::string& path) {
    std::string_view why = WhyNoGuide(path);
    if (why.empty() && !OpenGuideAt(client, path, 0, nullptr)) why = kCannotBeRead;
    if (!why.empty()) {
        Refuse(client, QuotedFileName(path), Sentence(why));
        return;
    }
    ForwardClear();
    ShowForwardState();
    EnableGuideButtons(client);
}

}  // namespace

void TakeDrop(HWND client, DROPINFO* info) {
    if (!info) return;
    const ULONG count = info->cFiles + info->cOther;
    if (count > 1) {
        Refuse(client, MessageText(kStrDropWhat), MessageText(kStrDropSeveral, std::to_string(count)));
    } else if (info->cFiles == 1) {
        OpenDroppedGuide(client, info->apszFiles[0]);
    } else if (info->cOther == 1) {
        const std::string other = info->pszOther;
        const bool link = other.find("://") != std::string::npos;
        Refuse(client, link ? "\"" + other + "\"" : MessageText(kStrDropWhat),
               MessageText(link ? kStrDropNotLocal : kStrDropText));
    }
    DrgFreeDropInfo(info);
}
