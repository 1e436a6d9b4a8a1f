#include "help/help.h"

#include "resources/resource_ids.h"

HWND HelpInstance = NULLHANDLE;
bool HelpAvailable = false;

void InitHelp(HAB hab, PCSZ library) {
    HELPINIT init{};
    init.cb = sizeof init;
    init.ulReturnCode = 0;
    init.pszTutorialName = nullptr;
    init.phtHelpTable = HELPTABLEFROMID(kHelpTableId);
    init.hmodHelpTableModule = NULLHANDLE;  // the table is the program's own
    init.hmodAccelActionBarModule = NULLHANDLE;
    init.idAccelTable = 0;  // the help window's standard keys and action bar
    init.idActionBar = 0;
    init.pszHelpWindowTitle = kHelpWindowTitle;
    init.usShowPanelId = CMIC_HIDE_PANEL_ID;
    init.pszHelpLibraryName = library;
    // The handle alone decides; the return code is not looked at.
    HelpInstance = WinCreateHelpInstance(hab, &init);
    HelpAvailable = HelpInstance != NULLHANDLE;
}

void AssociateHelp(HWND window) { WinAssociateHelpInstance(HelpInstance, window); }

void RequestHelp(USHORT command) {
    switch (command) {
        case kCmdExtendedHelp:
            WinSendMsg(HelpInstance, HM_EXT_HELP, 0, 0);
            break;
        case kCmdKeysHelp:
            WinSendMsg(HelpInstance, HM_KEYS_HELP, 0, 0);
            break;
        case kCmdHelpIndex:
            WinSendMsg(HelpInstance, HM_HELP_INDEX, 0, 0);
            break;
        default:
            // "Help for Help" is panel 30001 of our own library, product
            // information panel 30010: the command id is the panel id.
            WinSendMsg(HelpInstance, HM_DISPLAY_HELP, MPFROM2SHORT(command, 0),
                       MPFROMSHORT(HM_RESOURCEID));
            break;
    }
}

MRESULT KeysHelpReply(MPARAM mp1) {
    const USHORT id = SHORT1FROMMP(mp1);
    return id >= kGuideMenuKeysPanel && id <= kLastGuideMenuKeysItem ? kGuideMenuKeysPanel
                                                                     : kKeysHelpPanel;
}
