/*
 * Sets the enabled state of a fixed list of Help commands from HelpAvailable as it stands at the
 * call.
 */
#include "app/help_menu.h"

#include "help/help.h"
#include "resources/resource_ids.h"
#include "view/guide_menus.h"

namespace {

constexpr USHORT kHelpMenuItems[] = {kCmdHelpForHelp, kCmdExtendedHelp, kCmdKeysHelp, kCmdHelpIndex};

}  // namespace

void UpdateHelpMenuItems() {
    for (USHORT id : kHelpMenuItems) SetMenuItemEnabled(id, HelpAvailable);
}
