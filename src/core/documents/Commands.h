#pragma once

#include <optional>
#include <string>
#include <vector>

#include "documents/DocumentTypes.h"

// The editor's one command table: every command of the menus, toolbars, accelerators and the
// tree panel, with its texts. Windows build their menus, buttons and shortcuts from it.
struct CommandInfo {
    int id = 0;
    std::string menuText; // as in the menus ("&Save\tCtrl+S"); empty for toolbar-only commands
    std::string prompt;   // status-bar prompt; empty when the command has none
    std::string toolTip;  // tool tip of its toolbar button; empty when it has none
    bool checkable = false; // shows a check mark while its handler reports it on
    // The document type the command opens a window of: the command is only offered once that
    // type is registered.
    std::optional<DocumentType> opensType;
};

// Command ids that windows refer to by name.
namespace cmd {
constexpr int TipOfTheDay = 105;
constexpr int Credits = 32771;
constexpr int ImportPalette = 32885;
constexpr int ExecuteRavola = 32812;
constexpr int ExecutePictavo = 32811;
constexpr int EditPictavoLocation = 32813;
constexpr int EditRavolaLocation = 32814;
constexpr int New = 57600;
constexpr int Open = 57601;
constexpr int Close = 57602;
constexpr int Save = 57603;
constexpr int SaveAs = 57604;
constexpr int PrintSetup = 57606;
constexpr int Print = 57607;
constexpr int PrintPreview = 57609;
constexpr int RecentFile = 57616; // first of the four recent-file entries
constexpr int RecentFileCount = 4;
constexpr int About = 57664;
constexpr int HelpTopics = 57667;
constexpr int ContextHelp = 57669; // Shift+F1
constexpr int Help = 57670;        // F1
constexpr int Exit = 57665;
constexpr int Undo = 57643;
constexpr int Redo = 57644;
constexpr int Cut = 57635;
constexpr int Copy = 57634;
constexpr int Paste = 57637;
constexpr int WindowNew = 57648;
constexpr int WindowArrange = 57649;
constexpr int WindowCascade = 57650;
constexpr int WindowTile = 57651;
constexpr int ViewToolbar = 59392;
constexpr int ViewStatusBar = 59393;
constexpr int SaveAll = 32818;
constexpr int BuildTrack = 32809;
constexpr int UpdateTrack = 32822;
constexpr int TrackView = 32886;
constexpr int LpCharts = 32794;
constexpr int SetTopOfDrawingTree = 32825;
// The track document's.
constexpr int MipList = 32777;
constexpr int UnpackAll = 32789;
constexpr int ExportTrk = 32808;
constexpr int ProjectSettings = 32819;
constexpr int ExportCam = 32821;
constexpr int CreateTrack3do = 32839;
// The 3DO document's table inserts.
constexpr int NewPoint = 32871;
constexpr int NewPlane = 32896;
constexpr int NewNormal = 32898;
constexpr int NewString = 32899;
// The tree panel's pop-up menus.
constexpr int Explore = 32820;
constexpr int SaveSelectedFileAs = 32826;
constexpr int OutputTree = 32827;
constexpr int Rename = 32828;
constexpr int RemoveNode = 32829;
constexpr int ReplaceNode = 32830;
constexpr int InsertPoint = 32831;
constexpr int InsertString = 32832;
constexpr int InsertChildNode = 32833;
constexpr int EditNode = 32834;
constexpr int InsertPlane = 32837;
constexpr int View3doStats = 32857;
constexpr int CutNode = 32862;
constexpr int CopyNode = 32863;
constexpr int PasteNode = 32864;
constexpr int SelectPoint = 32884;
// The tree's imports from other tools: a mesh into a 3DO file, a picture into a mip.
constexpr int ImportModel = 32906;
constexpr int ReplaceTexture = 32907;
// The 3DO window's export to other 3D tools (glTF, OBJ).
constexpr int ExportModel = 32905;
} // namespace cmd

const std::vector<CommandInfo>& CommandTable();
// The command's row, or null for an id the table does not know.
const CommandInfo* FindCommand(int id);
// The menu text of Undo or Redo naming the step it would take ("&Undo Move Point\tCtrl+Z");
// the table's text when there is no step.
std::string StepMenuText(int id, const std::string& step);

// One entry of a menu: a command, a separator or a popup with its own entries.
struct MenuEntry {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Separator;
    int command = 0;
    std::string text; // a popup's name; a command's text (the table's, or this menu's own)
    std::vector<MenuEntry> items;
};
// A menu bar: its top-level entries in order.
using Menu = std::vector<MenuEntry>;

// The menu bars by resource id: 128 (no document, and the TRK types), 129 (3DO object), 130
// (track archive), 131 (track project), 132 (AI line).
constexpr int kMainMenu = 128;
const Menu& MenuResource(int menuId);
// The menu bar as the frame shows it: "Ti&p of the Day..." first in "&Help" with a separator
// below it, or a "&Help" popup holding it when the menu has none.
Menu WithTipOfTheDay(Menu menu);

// Toolbar buttons in order; 0 is a separator.
const std::vector<int>& MainToolbar(); // resource 128
const std::vector<int>& ViewToolbar(); // resource 171

struct Accelerator {
    std::string keys; // "Ctrl+N", "Shift+Delete", "Alt+Backspace", "F5"
    int command;
};
const std::vector<Accelerator>& Accelerators();

// The idle prompt of the status bar.
constexpr const char* kIdlePrompt = "For Help, press F1";
