// Control and command identifiers of the main window. Tools outside the program (the
// end-to-end probe) find controls and send commands by these numbers, so they are fixed.
#pragma once

namespace vantrel::ids {

// Controls of the main window.
inline constexpr int kTbMain = 1001;
inline constexpr int kCbListMode = 1002;
inline constexpr int kPnWinInfo = 1003;
inline constexpr int kLWinInfo = 1004;
inline constexpr int kTvWindows = 1005;
inline constexpr int kEFilter = 1006;
inline constexpr int kTbActions = 1007;
inline constexpr int kSbMain = 1008;

// Controls of the quick search box and the quick list.
inline constexpr int kTvQuickList = 1201;
inline constexpr int kESearch = 1202;

// Tool buttons.
inline constexpr int kBtnOnTop = 2001;
inline constexpr int kBtnRefreshList = 2002;
inline constexpr int kTbExpandInfo = 2003;
inline constexpr int kBtnToFront = 2010;
inline constexpr int kBtnHide = 2011;
inline constexpr int kBtnHightlight = 2012;
inline constexpr int kBtnMove = 2013;

// Main menu.
inline constexpr int kExit2 = 3001;
inline constexpr int kSaveListAs1 = 3005;
inline constexpr int kSaveLayout1 = 3006;
inline constexpr int kUndoLayout1 = 3007;
// The items of the Restore Layout submenus (main menu and tray), one a layout, in their order.
inline constexpr int kRestoreLayoutFirst = 3200;
inline constexpr int kRestoreLayoutLast = 3299;
inline constexpr int kAllVisible1 = 3010;  // the three radio items are consecutive
inline constexpr int kOnlyVisible1 = 3011;
inline constexpr int kOnlyInvisible1 = 3012;
inline constexpr int kQuickSearch1 = 3020;
inline constexpr int kOptions1 = 3021;
inline constexpr int kBringBack1 = 3025;
inline constexpr int kOnlinehelp1 = 3030;
inline constexpr int kHomepage1 = 3031;
inline constexpr int kAbout1 = 3032;

// Pop-up menus.
inline constexpr int kCopy1 = 3040;
inline constexpr int kShowVantrel1 = 3050;
inline constexpr int kShowQuickSearch1 = 3051;
inline constexpr int kShowOptions1 = 3052;
inline constexpr int kExit1 = 3053;
// The window tree's menu; its first four items are the tool buttons' commands.
inline constexpr int kCloseWindow1 = 3060;
inline constexpr int kEndProgram1 = 3061;

// The update window's links and news text.
inline constexpr int kUpdaterLabel1 = 4001;
inline constexpr int kUpdaterLabel2 = 4002;
inline constexpr int kUpdaterWebBrowser1 = 4003;
// Controls of the options dialog.
inline constexpr int kPcOptions = 1101;
inline constexpr int kPgGeneral = 1102;
inline constexpr int kPgColors = 1103;
inline constexpr int kPnButtons = 1104;
inline constexpr int kBtnOK = 1105;  // not IDOK: Enter elsewhere in the dialog must not press it
inline constexpr int kGbStartUp = 1110;
inline constexpr int kGbGlobalHotkeys = 1111;
inline constexpr int kGpGeneralListOptions = 1112;
inline constexpr int kGbListColors = 1113;
inline constexpr int kCbStartup = 1120;
inline constexpr int kCbHideMainWin = 1121;
inline constexpr int kCbShowQSearch = 1122;
inline constexpr int kCbCheckForUpdates = 1123;
inline constexpr int kHkMain = 1124;
inline constexpr int kHkSearch = 1125;
inline constexpr int kCbHideSystem = 1126;
inline constexpr int kCbForceShow = 1127;
inline constexpr int kCbAutoRefresh = 1128;
inline constexpr int kERefreshTime = 1129;
inline constexpr int kUpDownRefreshTime = 1130;
inline constexpr int kJvclVisibleWin = 1131;
inline constexpr int kJvclInVisibleWin = 1132;
inline constexpr int kJvclSystemWin = 1133;
inline constexpr int kLbShowHideMain = 1140;
inline constexpr int kLbShowHideQSearch = 1141;
inline constexpr int kLbRefreshTime = 1142;
inline constexpr int kLbSeconds = 1143;
inline constexpr int kLbVisibleWin = 1144;
inline constexpr int kLbInvisibleWin = 1145;
inline constexpr int kLbSystemWin = 1146;
// The options dialog's "Search" page.
inline constexpr int kPgSearch = 1150;
inline constexpr int kGbSearchOptions = 1151;
inline constexpr int kCbWordsAnyOrder = 1152;
inline constexpr int kCbMatchProgramName = 1153;
inline constexpr int kCbIgnoreCaseAll = 1154;
inline constexpr int kCbBestFirst = 1155;
inline constexpr int kCbLettersInOrder = 1156;
// The options dialog's "Layouts" page.
inline constexpr int kPgLayouts = 1160;
inline constexpr int kGbLayouts = 1161;
inline constexpr int kCbAutoLayouts = 1162;
inline constexpr int kGbSavedLayouts = 1163;
inline constexpr int kLvLayouts = 1164;
inline constexpr int kBtnRenameLayout = 1165;
inline constexpr int kBtnDeleteLayout = 1166;
inline constexpr int kLbLayoutsNote = 1167;
// The theme, on the options dialog's "Colors" page.
inline constexpr int kGbTheme = 1171;
inline constexpr int kRbThemeSystem = 1172;
inline constexpr int kRbThemeLight = 1173;
inline constexpr int kRbThemeDark = 1174;

// The Save Layout dialog.
inline constexpr int kLLayoutName = 1301;
inline constexpr int kELayoutName = 1302;
inline constexpr int kBtnLayoutNameOK = 1303;
inline constexpr int kBtnLayoutNameCancel = 1304;

// Timers of the main window.
inline constexpr int kTimer1 = 1;
inline constexpr int kFilterBurstTimer = 2;
// One refresh after Close Window or End Program, once the window had time to go.
inline constexpr int kTimerAfterClose = 3;
// The tray icon asked for again while the shell refuses it.
inline constexpr int kTrayRetryTimer = 4;
// The automatic layouts' next take or restore.
inline constexpr int kAutoLayoutTimer = 5;
// A restore's windows put on a monitor of another DPI, placed again once they have taken it.
inline constexpr int kLayoutDpiTimer = 7;

// The tray icon's id, and the message (WM_APP + 16) with which the shell reports mouse
// events on it to the main window.
inline constexpr int kTrayIcon = 1;
inline constexpr int kTrayIconMessage = 32784;

}  // namespace vantrel::ids
