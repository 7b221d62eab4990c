/*
 * Holds the fixed data behind the program's commands: their texts, the menus, the toolbars and the
 * shortcut keys, tied together by integer id. One table gives the texts, an index over it finds a
 * row by id, and the menu builders copy item texts out through that index, so an id needs its row
 * before it can stand in a menu. Menus, toolbars and keys are built on first use and then handed
 * out by reference. Whether a command is enabled or checked is not kept here; its handler says so
 * at run time.
 */
#include "documents/Commands.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Splits "prompt\ntool tip" as the string table holds them.
CommandInfo Row(int id, std::string menuText, const std::string& strings = "",
                bool checkable = false) {
    CommandInfo info;
    info.id = id;
    info.menuText = std::move(menuText);
    // The first newline divides the two parts: "\nStart Ravola" gives an empty prompt and the tool
    // tip "Start Ravola". Without a newline, find returns npos, so substr takes the whole string
    // as the prompt and the tool tip is left unset.
    auto nl = strings.find('\n');
    info.prompt = strings.substr(0, nl);
    if (nl != std::string::npos)
        info.toolTip = strings.substr(nl + 1);
    info.checkable = checkable;
    return info;
}

// Marks the command as one that can carry a check mark; whether it is checked at the moment comes
// from its handler's CommandState.
CommandInfo Toggle(int id, std::string menuText, const std::string& strings = "") {
    return Row(id, std::move(menuText), strings, true);
}

// Takes the row by value and returns the changed copy, so that it can wrap a Row call inside the
// table.
CommandInfo Opens(CommandInfo info, DocumentType type) {
    info.opensType = type;
    return info;
}

// Must not call Item or FindCommand: both need the finished table, and asking for it while it is
// being built would re-enter the initialisation of a static, which is undefined.
std::vector<CommandInfo> BuildTable() {
    // Lookup goes by id, so the order of the rows is free as long as each id is unique. In a menu
    // text '&' marks the mnemonic and a tab sets off the shortcut, which is only wording here: the
    // binding of Ctrl+N stands in Accelerators. Rows with an empty menu text belong to commands
    // that the menus below do not list, such as the zoom commands 32774, 32775 and 32780.
    std::vector<CommandInfo> t = {
        // Application.
        Row(cmd::TipOfTheDay, "Ti&p of the Day...", "Display a tip of the day\nTip of the Day"),
        Row(cmd::Credits, "Credits", "Show the people behind the program\nCredits"),
        Row(cmd::ImportPalette, "Import Palette", "Replace the palette from a palette file"),
        Row(cmd::About, "&About Ravola Stradel...",
            "Display program information, version number and copyright\nAbout"),
        Row(cmd::New, "&New\tCtrl+N", "Create a new document\nNew"),
        Row(cmd::Open, "&Open...\tCtrl+O", "Open an existing document\nOpen"),
        Row(cmd::PrintSetup, "P&rint Setup...", "Change the printer and printing options"),
        Row(cmd::RecentFile, "Recent File", "Open this document"),
        Row(cmd::RecentFile + 1, "", "Open this document"),
        Row(cmd::RecentFile + 2, "", "Open this document"),
        Row(cmd::RecentFile + 3, "", "Open this document"),
        Row(cmd::Exit, "E&xit", "Quit the application; prompts to save documents\nExit"),
        // External tools.
        Row(cmd::ExecutePictavo, "Execute Pictavo", "Start Pictavo\nStart Pictavo"),
        Row(cmd::ExecuteRavola, "Execute Ravola", "\nStart Ravola"),
        Row(cmd::EditPictavoLocation, "Edit Pictavo Location", "Choose the folder of Pictavo"),
        Row(cmd::EditRavolaLocation, "Edit Ravola Location", "Choose the folder of Ravola"),
        Row(32810, "", "Start Pictavo"),
        // Documents, the framework's own.
        Row(cmd::Close, "&Close", "Close the active document\nClose"),
        Row(cmd::Save, "&Save\tCtrl+S", "Save the active document\nSave"),
        Row(cmd::SaveAs, "Save &As...", "Save the active document with a new name\nSave As"),
        Row(cmd::Print, "&Print...\tCtrl+P", "Print the active document\nPrint"),
        Row(cmd::PrintPreview, "Print Pre&view", "Display full pages\nPrint Preview"),
        Row(cmd::Undo, "&Undo\tCtrl+Z", "Undo the last action\nUndo"),
        Row(cmd::Redo, "&Redo\tCtrl+Y", "Redo the previously undone action\nRedo"),
        Row(cmd::Cut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"),
        Row(cmd::Copy, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy"),
        Row(cmd::Paste, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste"),
        Toggle(cmd::ViewToolbar, "&Toolbar", "Show or hide the toolbars\nToggle Toolbar"),
        Toggle(cmd::ViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle Status Bar"),
        Row(cmd::WindowNew, "&New Window", "Open another window for the active document\nNew Window"),
        Row(cmd::WindowCascade, "&Cascade", "Arrange windows so they overlap\nCascade Windows"),
        Row(cmd::WindowTile, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"),
        Row(cmd::WindowArrange, "&Arrange Icons",
            "Arrange the icons of minimised windows at the bottom\nArrange Icons"),
        Row(57667, "&Help Topics", "List Help topics\nHelp Topics"),
        Row(57669, "", "Display help for clicked buttons, menus and windows\nHelp"),
        Row(57670, "", "Display help for the current task or command\nHelp"),
        Row(57680, "", "Switch to the next window pane\nNext Pane"),
        Row(57681, "", "Switch back to the previous window pane\nPrevious Pane"),
        // Track document.
        Row(32777, "Mip List"),
        Row(32789, "UnPack All"),
        Row(32808, "Export Trk to Excel"),
        Row(cmd::BuildTrack, "Build Track.dat", "Build the Dat File\nBuild Track"),
        Row(cmd::SaveAll, "Save All"),
        Row(cmd::ExportModel, "Export Model...",
            "Export the 3DO as glTF or OBJ for other 3D tools\nExport Model"),
        Row(32819, "Settings..."),
        Row(32821, "Export Cameras to Excel", "Export Cameras to an Excel File\nExport Cameras"),
        Row(cmd::UpdateTrack, "Update Track\tF5", "Update the Track\nUpdate Track"),
        // 2D track view (and the 3DO view's toggles of the same ids).
        Opens(Row(cmd::LpCharts, "LP Charts"), DocumentType::AiLine),
        Opens(Row(cmd::TrackView, "Track View"), DocumentType::TrkTable),
        Row(32839, "Create 3do from TRK"),
        Row(32774, "", "\nZoom In"),
        Row(32775, "", "\nZoom Out"),
        Row(32780, "", "\nReset Zoom"),
        Toggle(32772, "", "Show Points\nShow Points"),
        Toggle(32773, "", "Show Textures\nShow Textures"),
        Toggle(32776, "", "Show Axis\nShow Axis"),
        Toggle(32778, "", "Show Lines\nShow Lines"),
        Toggle(32779, "", "Show Objects Filled\nShow Filled"),
        Toggle(32781, "", "Show Position of 3do Placement within track\nShow 3do Object Placement"),
        Toggle(32788, "", "Show Point Numbers\nPoint Numbers"),
        Toggle(32790, "", "Show the Walls in the TRK file\nShow Walls"),
        Toggle(32791, "", "Show Track Section Numbers\nTrack Section Numbers"),
        Toggle(32792, "", "Show Track Sections on 2D Display\nShow Track"),
        Toggle(32793, "", "Show 3DO parts on TRK display\nShow 3DO"),
        Toggle(32823, "", "Show Cameras\nShow Cameras"),
        Toggle(32824, "", "Show Cameras on TRK\nShow Cameras"),
        Toggle(32861, "", "View Srb Files\nView Srbs"),
        Toggle(32892, "", "Draw Collision/Visibility Planes\nShow Planes"),
        Toggle(32894, "", "Show T-19 Rooms\nShow Rooms"),
        Toggle(32897, "", "Show Vertex Normals\nShow Normals"),
        // LP chart view.
        Toggle(32795, "Show Race"), Toggle(32796, "Show Pit"), Toggle(32797, "Show Pass1"),
        Toggle(32798, "Show Pass2"), Toggle(32799, "Show MinRace"), Toggle(32800, "Show MaxRace"),
        Toggle(32801, "Show Speed"), Toggle(32802, "Show Data2"), Toggle(32803, "Show Data3"),
        Toggle(32804, "Show Data4"), Toggle(32805, "Show Data5"),
        Row(32806, "Show All Data"), Row(32807, "Hide All Data"),
        // 3DO document.
        Row(32871, "", "Insert A New Point\nNew Point"),
        Row(32896, "", "Add a New Plane\nNew Plane"),
        Row(32898, "", "Add a New Normal\nNew Normal"),
        Row(32899, "", "Add a New String\nNew String"),
        // 3DO view.
        Row(32838, "Select Viewpoint"),
        Row(32890, "Replace X's"), Row(32889, "Replace Y's"), Row(32891, "Replace Z's"),
        Toggle(32840, "Asphalt"), Toggle(32841, "Grass"), Toggle(32842, "Wall"),
        Toggle(32843, "Object"), Toggle(32844, "Car"), Toggle(32845, "Horizon"),
        Toggle(32846, "Crowd"), Toggle(32847, "Clouds"), Toggle(32848, "Tree"),
        Toggle(32849, "Billboard"), Toggle(32850, "Brake Marker"), Toggle(32851, "Vehicle"),
        Toggle(32852, "In Field"), Toggle(32853, "GrandStand"), Toggle(32854, "People"),
        Toggle(32855, "Fence"),
        Row(32865, "Top View"), Row(32866, "Bottom View"), Row(32867, "Front View"),
        Row(32868, "Back View"), Row(32869, "Left Side View"), Row(32870, "Right Side View"),
        Row(32901, "Frame All\tHome", "Show the whole object\nFrame All"),
        Row(32902, "Frame Selection\tF", "Show the selection close up\nFrame Selection"),
        Toggle(32782, "Use Random Polygon Colors"), Toggle(32783, "Wireframe"),
        Toggle(32784, "Filled Polygons"), Toggle(32858, "Outlined Line Polygons"),
        Toggle(32785, "Texture Polygons"),
        Row(32786, "Black Background"), Row(32787, "White Background"),
        Row(32856, "Grey Background"),
        Toggle(32859, "200 Meters"), Toggle(32872, "150 Meters"), Toggle(32873, "100 Meters"),
        Toggle(32874, "50 Meters"), Toggle(32875, "30 Meters"), Toggle(32876, "20 Meters"),
        Toggle(32877, "10 Meters"), Toggle(32878, "5 Meters"), Toggle(32860, "0 Min distance"),
        Toggle(32879, "Last In View Distance Arrays"), Toggle(32880, "Everything (v slow)"),
        Toggle(32881, "Double Buffering"),
        Toggle(32882, "By Read in Order"), Toggle(32883, "By Type"),
        Toggle(32887, "Show Sub Object Locations"), Toggle(32888, "Show Camera Numbers"),
        Row(32893, "Set Normal Square Size"),
        Toggle(32903, "Shade Polygons",
               "Light filled and textured polygons from above, by their planes\nShade Polygons"),
        Toggle(32904, "Smooth Textures",
               "Filter textures rather than show their pixels\nSmooth Textures"),
        Toggle(32900, "Full Scene While Rotating",
               "Draw the whole scene while the mouse rotates it, not only its bounding box\nFull Scene While Rotating"),
        // Tree panel (its pop-up menus). Edit, Replace Node, the inserts and Rename come with
        // their dialogs.
        Row(32820, "Explore"),
        Row(32834, "Edit"),
        Row(32828, "Rename"),
        Row(32830, "Replace Node"),
        Row(32831, "Insert Point"),
        Row(32837, "Insert Plane"),
        Row(32832, "Insert String"),
        Row(32833, "Insert Child Node"),
        Row(cmd::SetTopOfDrawingTree, "Set Top of Drawing Tree\tF2",
            "Set Top of Drawing Tree\nSet Top of Drawing Tree"),
        Row(32826, "Save Selected File As..."),
        Row(32827, "Output Tree"),
        Row(32829, "Remove Node"),
        Row(32857, "View 3do Stats"),
        Row(32862, "Cut Node"),
        Row(32863, "Copy Node"),
        Row(32864, "Paste Node"),
        Row(32884, "Select Point"),
        Row(cmd::ImportModel, "Import Model...",
            "Import a mesh (glTF, OBJ, FBX, ...) as a new object of the 3DO\nImport Model"),
        Row(cmd::ReplaceTexture, "Replace Texture...",
            "Replace the mip's picture with a PNG picture, in the track's palette\n"
            "Replace Texture"),
    };
    return t;
}

MenuEntry Item(int id, std::string ownText = "") {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Command;
    e.command = id;
    // The id must have a row in the table, because the result of the lookup is used without a null
    // test. A new menu item therefore starts with a row in BuildTable. The text is copied, so the
    // entry does not follow later wording such as that of StepMenuText.
    e.text = ownText.empty() ? FindCommand(id)->menuText : ownText;
    return e;
}
// An entry left at its defaults serves as the separator; Item and Popup set the kind themselves.
MenuEntry Sep() {
    return MenuEntry{};
}
// Popups nest, since an entry's items may be popups in turn: "View LP Options" sits inside "&View"
// that way.
MenuEntry Popup(std::string name, std::vector<MenuEntry> items) {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Popup;
    e.text = std::move(name);
    e.items = std::move(items);
    return e;
}
// In an id list 0 stands for a separator: {cmd::New, cmd::Open, 0, cmd::PrintSetup} gives four
// entries, the third being the line. Such a list is flat, so the builders push submenus on
// separately.
std::vector<MenuEntry> Items(std::initializer_list<int> ids) {
    std::vector<MenuEntry> out;
    for (int id : ids)
        out.push_back(id ? Item(id) : Sep());
    return out;
}

// The title must stay exactly "&Help", because WithTipOfTheDay finds the popup by comparing this
// text.
MenuEntry HelpPopup() {
    return Popup("&Help", {Item(57667), Sep(), Item(cmd::About), Item(cmd::Credits)});
}
// Used by the archive and object menus; the main menu, which has no Close or Save either, goes
// without it.
MenuEntry WindowPopup() {
    return Popup("&Window", Items({cmd::WindowNew, cmd::WindowCascade, cmd::WindowTile,
                                   cmd::WindowArrange}));
}
// The first eleven commands are toggles, 32795 to 32805; 32806 and 32807 at the end are plain
// commands without a check mark.
MenuEntry LpOptions() {
    return Popup("View LP Options", Items({32795, 32796, 32797, 32798, 32799, 32800, 0, 32801,
                                           32802, 32803, 32804, 32805, 32806, 32807}));
}

// Of the recent-file ids only the first is placed in a menu, here as in the other builders. The
// three after it have rows with an empty menu text, so Item would give them blank entries.
Menu MainMenu() {
    return {Popup("&File", Items({cmd::New, cmd::Open, 0, cmd::PrintSetup, 0, cmd::RecentFile, 0,
                                  cmd::Exit})),
            Popup("&View", Items({cmd::ViewToolbar, cmd::ViewStatusBar, 0,
                                  cmd::EditPictavoLocation, cmd::EditRavolaLocation})),
            HelpPopup()};
}

// Builds three menus from one body. With neither flag it is the plain archive menu; `project` adds
// Save All, the camera export and the Build and Tables popups; `aiLine` leaves out Update Track
// and 32839. The flags are tested independently, and MenuResource does not set both.
Menu ArchiveMenu(bool project, bool aiLine) {
    std::vector<int> file = {cmd::New, cmd::Open, cmd::Close, cmd::Save, cmd::SaveAs};
    // The lists grow in the order the items are shown, so these tests cannot be moved freely: Save
    // All has to follow Save As before the separator is added, and 32821 has to follow 32808.
    if (project)
        file.push_back(cmd::SaveAll);
    file.insert(file.end(), {0, 32808});
    if (project)
        file.push_back(32821);
    file.insert(file.end(), {0, cmd::Print, cmd::PrintPreview, cmd::PrintSetup, 0, cmd::RecentFile,
                             0, cmd::Exit});
    std::vector<int> edit = {cmd::Undo, cmd::Redo, 0, cmd::Cut, cmd::Copy, cmd::Paste, 0, 32789};
    // The two location commands appear once in each variant: here for a project, at the end of
    // View for the others. The two tests have to stay opposites, or a menu would show them twice
    // or not at all.
    if (project)
        edit.insert(edit.end(), {0, cmd::EditPictavoLocation, cmd::EditRavolaLocation});
    if (!aiLine)
        edit.insert(edit.end(), {0, cmd::UpdateTrack, 32839});
    // Does for a vector what Items does; Items takes an initializer_list, which cannot be made
    // from a list put together at run time.
    auto items = [](const std::vector<int>& ids) {
        std::vector<MenuEntry> out;
        for (int id : ids)
            out.push_back(id ? Item(id) : Sep());
        return out;
    };
    std::vector<MenuEntry> view = Items({cmd::ViewToolbar, cmd::ViewStatusBar, 0, 32777,
                                         cmd::LpCharts});
    view.push_back(LpOptions());
    if (!project) {
        view.push_back(Sep());
        view.push_back(Item(cmd::EditPictavoLocation));
        view.push_back(Item(cmd::EditRavolaLocation));
    }
    Menu menu = {Popup("&File", items(file)), Popup("&Edit", items(edit)),
                 Popup("&View", view)};
    // These go between View and Window, which gives a project seven popups where the other two
    // variants have five.
    if (project) {
        menu.push_back(Popup("Build", Items({cmd::BuildTrack, 0, cmd::ExecuteRavola,
                                             cmd::ExecutePictavo, 0, 32819})));
        menu.push_back(Popup("Tables", Items({cmd::TrackView})));
    }
    menu.push_back(WindowPopup());
    menu.push_back(HelpPopup());
    // The menu bar itself ends in a separator, so code that walks a Menu must expect top-level
    // entries that are not popups.
    menu.push_back(Sep());
    return menu;
}

// Each list begins as a flat run from Items and then has its submenus and later items pushed on,
// so the order of the statements is the order on screen.
Menu ObjectMenu() {
    std::vector<MenuEntry> edit = Items({cmd::Undo, cmd::Redo, 0, cmd::Cut, cmd::Copy, cmd::Paste,
                                         cmd::UpdateTrack, 0, 32838});
    edit.push_back(Popup("Development", Items({32890, 32889, 32891})));
    std::vector<MenuEntry> view = Items({cmd::ViewToolbar, cmd::ViewStatusBar, 0,
                                         cmd::EditPictavoLocation, cmd::EditRavolaLocation});
    // One toggle for each id from 32840 to 32855. A further class needs both a row in the table
    // and a place in this list.
    view.push_back(Popup("Display Classes",
                         Items({32840, 32841, 32842, 32843, 32844, 32845, 32846, 32847, 32848,
                                32849, 32850, 32851, 32852, 32853, 32854, 32855})));
    view.push_back(Popup("Elevations", Items({32865, 32866, 32867, 32868, 32869, 32870})));
    view.push_back(Item(32901));
    view.push_back(Item(32902));
    std::vector<MenuEntry> options = Items({32782, 32783, 32784, 32858, 32785, 0, 32786, 32787,
                                            32856});
    // Ordered by distance, not by id: 32859 is 200 metres, 32872 to 32878 run from 150 down to 5,
    // and 32860 is 0. Sorting the ids would put 0 straight after 200.
    options.push_back(Popup("Draw Distances", Items({32859, 32872, 32873, 32874, 32875, 32876,
                                                     32877, 32878, 32860, 32879, 32880})));
    options.push_back(Item(32881));
    options.push_back(Popup("Sort Node Repository", Items({32882, 32883})));
    // All of these are toggles except 32893, which is a plain command. They are added one by one
    // because they come after the submenus.
    for (int id : {32887, 32888, 32893, 32900, 32903, 32904})
        options.push_back(Item(id));
    // Export Model and Import Palette are offered in this File menu and in none of the other menus
    // built here.
    return {Popup("&File", Items({cmd::New, cmd::Open, cmd::Close, cmd::Save, cmd::SaveAs,
                                  cmd::ExportModel, 0, cmd::Print, cmd::PrintPreview,
                                  cmd::PrintSetup, 0,
                                  cmd::ImportPalette, 0, cmd::RecentFile, 0, cmd::Exit})),
            Popup("&Edit", edit),
            Popup("&View", view),
            WindowPopup(),
            Popup("Options", options),
            HelpPopup(),
            Sep()};
}

} // namespace

// Must not change once built: the index in FindCommand keeps pointers to the elements, and a
// vector that grew could move them.
const std::vector<CommandInfo>& CommandTable() {
    static const std::vector<CommandInfo> table = BuildTable();
    return table;
}

const CommandInfo* FindCommand(int id) {
    static const std::unordered_map<int, const CommandInfo*> index = [] {
        std::unordered_map<int, const CommandInfo*> m;
        // Binding by reference matters, since the address stored has to be that of the table's own
        // element and not of a copy. emplace keeps the first row of a repeated id, so a second one
        // would be in the table but never found.
        for (const CommandInfo& info : CommandTable())
            m.emplace(info.id, &info);
        return m;
    }();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Puts the name of a step between a command's text and its shortcut. For cmd::Undo and "Move
// Point", the tab in "&Undo\tCtrl+Z" is at 5, so "&Undo", a space, the step and "\tCtrl+Z" are
// joined to "&Undo Move Point\tCtrl+Z".
std::string StepMenuText(int id, const std::string& step) {
    const CommandInfo* info = FindCommand(id);
    // Without a row there is no text to build on, so the step comes back alone and its ampersands
    // are not doubled.
    if (!info)
        return step;
    if (step.empty())
        return info->menuText;
    // For a text without a tab this is npos: substr then takes the whole text, nothing is appended
    // after the step, and the step ends the line.
    const std::size_t tab = info->menuText.find('\t');
    std::string named = info->menuText.substr(0, tab) + ' ';
    // The step "Trees & Walls" goes in as "Trees && Walls".
    for (char c : step) // a '&' of the step is a letter, not a mnemonic
        named += c == '&' ? std::string("&&") : std::string(1, c);
    if (tab != std::string::npos)
        named += info->menuText.substr(tab);
    return named;
}

// The first call builds all five menus, whichever id it asks for, and later calls return the same
// objects. The reference stays good until the program's statics are destroyed; a caller that wants
// to alter a menu has to copy it. An id not listed gets the main menu, not an error.
const Menu& MenuResource(int menuId) {
    static const Menu main = MainMenu();
    static const Menu object = ObjectMenu();
    static const Menu archive = ArchiveMenu(false, false);
    static const Menu project = ArchiveMenu(true, false);
    static const Menu aiLine = ArchiveMenu(false, true);
    switch (menuId) {
    case 129: return object;
    case 130: return archive;
    case 131: return project;
    case 132: return aiLine;
    default: return main;
    }
}

// Works on its own copy, so the shared menus of MenuResource stay as they are. The popup from
// HelpPopup becomes the tip, a separator, Help Topics, a separator, About and Credits. Running it
// again on the result changes nothing, because the tip is then found in first place.
Menu WithTipOfTheDay(Menu menu) {
    const std::string tipText = FindCommand(cmd::TipOfTheDay)->menuText;
    for (MenuEntry& popup : menu) {
        if (popup.kind != MenuEntry::Kind::Popup || popup.text != "&Help")
            continue;
        // The test for an empty popup has to come first, as front() on an empty vector is
        // undefined. Comparing with the text from the table keeps the check right when the wording
        // of the row changes.
        bool first = !popup.items.empty() && popup.items.front().kind == MenuEntry::Kind::Command &&
                     popup.items.front().text == tipText;
        if (!first)
            popup.items.insert(popup.items.begin(), {Item(cmd::TipOfTheDay), Sep()});
        return menu;
    }
    // Reached only when no popup is titled "&Help". The new popup goes to the very end, after a
    // closing separator if the menu has one, and holds the tip alone.
    menu.push_back(Popup("&Help", {Item(cmd::TipOfTheDay)}));
    return menu;
}

// As in Items, 0 parts the groups, so code that reads the list must not look it up as a command.
// Ids such as 32871 have an empty menu text, which leaves the prompt and tool tip of their rows as
// their only wording.
const std::vector<int>& MainToolbar() {
    static const std::vector<int> ids = {cmd::New, cmd::Open, cmd::Save, 0, cmd::Cut, cmd::Copy,
                                         cmd::Paste, 0, cmd::Print, cmd::About, 57669, 0,
                                         cmd::BuildTrack, 0, 32871, 32896, 32898, 32899, 0, 32774,
                                         32775, 32780, 32792, 32793, 0, cmd::ExecutePictavo,
                                         cmd::ExecuteRavola, 0, 32897};
    return ids;
}

// Each command here is a toggle in the table, so its handler should report a checked state for the
// button to show. 32897 is on the main toolbar as well; both places stand for the same command.
const std::vector<int>& ViewToolbar() {
    static const std::vector<int> ids = {32776, 32772, 32778, 32779, 32781, 32861, 32824, 32773,
                                         32892, 32894, 32897, 0, 32788, 32790, 32791};
    return ids;
}

// Several keys may lead to one command: Undo has Ctrl+Z, which its menu text names, and
// Alt+Backspace, which it does not. Menu texts are not derived from this list, so a key changed
// here has to be changed in BuildTable too. Each key stands here once; a second entry for it would
// leave open which command it means.
const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> keys = {
        {"Ctrl+N", cmd::New},          {"Ctrl+O", cmd::Open},
        {"Ctrl+S", cmd::Save},         {"Ctrl+P", cmd::Print},
        {"Ctrl+Z", cmd::Undo},         {"Alt+Backspace", cmd::Undo},
        {"Ctrl+Y", cmd::Redo},         {"Ctrl+Shift+Z", cmd::Redo},
        {"Ctrl+X", cmd::Cut},          {"Shift+Delete", cmd::Cut},
        {"Ctrl+C", cmd::Copy},         {"Ctrl+Insert", cmd::Copy},
        {"Ctrl+V", cmd::Paste},        {"Shift+Insert", cmd::Paste},
        {"F1", 57670},                 {"Shift+F1", 57669},
        {"F2", cmd::SetTopOfDrawingTree}, {"F5", cmd::UpdateTrack},
        {"F6", 57680},                 {"Shift+F6", 57681},
        // What a Linux desktop user presses to quit; the menu shows it beside "E&xit".
        {"Ctrl+Q", cmd::Exit},
    };
    return keys;
}
