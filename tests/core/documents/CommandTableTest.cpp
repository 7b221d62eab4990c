/*
 * Checks the table of commands against the menus, toolbars, accelerator keys and texts that refer
 * to it by number. Shape flattens a menu into one string, so a whole tree is compared in a single
 * expectation, while ForEachCommand walks the same tree to check its commands one at a time.
 * Expected menu texts come from kTexts, which the first and last tests read. The last test gathers
 * the ids of the whole command table in a set and then requires the ids named by menus, toolbars
 * and keys to be in it.
 */
#include "documents/Commands.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {

// A menu written as the menus' own tables read: ids, "-" for a separator, "Name[...]" for a
// popup.
std::string Shape(const std::vector<MenuEntry>& items) {
    std::ostringstream out;
    bool first = true;
    for (const MenuEntry& e : items) {
        // The space goes before an entry rather than after it, so the string has none at its end.
        // Each nested call has its own flag, which is why a popup's list starts right after the
        // bracket: a Help popup holding 105 reads "&Help[105]".
        if (!first)
            out << ' ';
        first = false;
        // A command contributes its number and not its text, so a changed text leaves the shape
        // equal; the texts are compared separately, through kTexts.
        switch (e.kind) {
        case MenuEntry::Kind::Separator: out << '-'; break;
        case MenuEntry::Kind::Command: out << e.command; break;
        case MenuEntry::Kind::Popup: out << e.text << '[' << Shape(e.items) << ']'; break;
        }
    }
    return out.str();
}

// Calls f for the commands in the order the menu shows them, depth first, and passes over
// separators and popups themselves.
void ForEachCommand(const std::vector<MenuEntry>& items,
                    const std::function<void(const MenuEntry&)>& f) {
    for (const MenuEntry& e : items) {
        if (e.kind == MenuEntry::Kind::Command)
            f(e);
        // No test of the kind is needed here: an entry without items ends the recursion at once.
        ForEachCommand(e.items, f);
    }
}

// This and the two strings below are std::string rather than plain literals so that + can join
// them to the literals in the cases.
const std::string kWindow = "&Window[57648 57650 57651 57649]";
const std::string kHelp = "&Help[57667 - 57664 32771]";
// Kept apart because three of the menus hold this popup unchanged, while what follows it in their
// View menus differs.
const std::string kLpOptions =
    "View LP Options[32795 32796 32797 32798 32799 32800 - 32801 32802 32803 32804 32805 32806 "
    "32807]";

// The menu texts of the commands as the menus give them.
const std::map<int, std::string> kTexts = {
    {32820, "Explore"}, {32834, "Edit"}, {32828, "Rename"}, {32829, "Remove Node"},
    {32830, "Replace Node"}, {32831, "Insert Point"}, {32837, "Insert Plane"},
    {32832, "Insert String"}, {32833, "Insert Child Node"}, {32862, "Cut Node"},
    {57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, {57606, "P&rint Setup..."},
    {57616, "Recent File"}, {57665, "E&xit"}, {59392, "&Toolbar"}, {59393, "&Status Bar"},
    {32813, "Edit Pictavo Location"}, {32814, "Edit Ravola Location"}, {57667, "&Help Topics"},
    {57664, "&About Ravola Stradel..."}, {32771, "Credits"}, {57602, "&Close"},
    {57603, "&Save\tCtrl+S"}, {57604, "Save &As..."}, {32808, "Export Trk to Excel"},
    {57607, "&Print...\tCtrl+P"}, {57609, "Print Pre&view"}, {57643, "&Undo\tCtrl+Z"},
    {57644, "&Redo\tCtrl+Y"},
    {57635, "Cu&t\tCtrl+X"}, {57634, "&Copy\tCtrl+C"}, {57637, "&Paste\tCtrl+V"},
    {32789, "UnPack All"}, {32822, "Update Track\tF5"}, {32839, "Create 3do from TRK"},
    {32777, "Mip List"}, {32794, "LP Charts"}, {32795, "Show Race"}, {32796, "Show Pit"},
    {32797, "Show Pass1"}, {32798, "Show Pass2"}, {32799, "Show MinRace"},
    {32800, "Show MaxRace"}, {32801, "Show Speed"}, {32802, "Show Data2"},
    {32803, "Show Data3"}, {32804, "Show Data4"}, {32805, "Show Data5"},
    {32806, "Show All Data"}, {32807, "Hide All Data"}, {57648, "&New Window"},
    {57650, "&Cascade"}, {57651, "&Tile"}, {57649, "&Arrange Icons"}, {32818, "Save All"},
    {32821, "Export Cameras to Excel"}, {32809, "Build Track.dat"}, {32812, "Execute Ravola"},
    {32811, "Execute Pictavo"}, {32819, "Settings..."}, {32886, "Track View"},
    {32885, "Import Palette"}, {32838, "Select Viewpoint"}, {32890, "Replace X's"},
    {32889, "Replace Y's"}, {32891, "Replace Z's"}, {32840, "Asphalt"}, {32841, "Grass"},
    {32842, "Wall"}, {32843, "Object"}, {32844, "Car"}, {32845, "Horizon"}, {32846, "Crowd"},
    {32847, "Clouds"}, {32848, "Tree"}, {32849, "Billboard"}, {32850, "Brake Marker"},
    {32851, "Vehicle"}, {32852, "In Field"}, {32853, "GrandStand"}, {32854, "People"},
    {32855, "Fence"}, {32865, "Top View"}, {32866, "Bottom View"}, {32867, "Front View"},
    {32868, "Back View"}, {32869, "Left Side View"}, {32870, "Right Side View"},
    {32782, "Use Random Polygon Colors"}, {32783, "Wireframe"}, {32784, "Filled Polygons"},
    {32858, "Outlined Line Polygons"}, {32785, "Texture Polygons"},
    {32786, "Black Background"}, {32787, "White Background"}, {32856, "Grey Background"},
    {32859, "200 Meters"}, {32872, "150 Meters"}, {32873, "100 Meters"}, {32874, "50 Meters"},
    {32875, "30 Meters"}, {32876, "20 Meters"}, {32877, "10 Meters"}, {32878, "5 Meters"},
    {32860, "0 Min distance"}, {32879, "Last In View Distance Arrays"},
    {32880, "Everything (v slow)"}, {32881, "Double Buffering"}, {32882, "By Read in Order"},
    {32883, "By Type"}, {32887, "Show Sub Object Locations"}, {32888, "Show Camera Numbers"},
    {32893, "Set Normal Square Size"}, {32900, "Full Scene While Rotating"},
    {32903, "Shade Polygons"}, {32904, "Smooth Textures"},
    {32901, "Frame All\tHome"}, {32902, "Frame Selection\tF"}, {32905, "Export Model..."},
    {105, "Ti&p of the Day..."},
};

} // namespace

// Compares structure first and texts second. The structure covers order, nesting and separators,
// so moving a command or dropping a separator fails here even when the command itself still works.
TEST(CommandTable, MenusOfEveryDocumentTypeAsTheirTablesGiveThem) {
    struct Case {
        int menu;
        std::string shape;
    };
    // Neighbouring literals are joined before + applies, so each + has a std::string on one side.
    // The menus look alike but differ in small ways: 130 keeps 32813 and 32814 in View, 131 has
    // them in Edit. The " -" that ends all but menu 128 is a separator at the top level, after
    // Help, not part of a popup.
    const std::vector<Case> cases = {
        {128, "&File[57600 57601 - 57606 - 57616 - 57665] &View[59392 59393 - 32813 32814] "
              "&Help[57667 - 57664 32771]"},
        {130, "&File[57600 57601 57602 57603 57604 - 32808 - 57607 57609 57606 - 57616 - 57665] "
              "&Edit[57643 57644 - 57635 57634 57637 - 32789 - 32822 32839] "
              "&View[59392 59393 - 32777 32794 " + kLpOptions + " - 32813 32814] " +
              kWindow + " " + kHelp + " -"},
        {131, "&File[57600 57601 57602 57603 57604 32818 - 32808 32821 - 57607 57609 57606 - "
              "57616 - 57665] "
              "&Edit[57643 57644 - 57635 57634 57637 - 32789 - 32813 32814 - 32822 32839] "
              "&View[59392 59393 - 32777 32794 " + kLpOptions + "] "
              "Build[32809 - 32812 32811 - 32819] Tables[32886] " +
              kWindow + " " + kHelp + " -"},
        {132, "&File[57600 57601 57602 57603 57604 - 32808 - 57607 57609 57606 - 57616 - 57665] "
              "&Edit[57643 57644 - 57635 57634 57637 - 32789] "
              "&View[59392 59393 - 32777 32794 " + kLpOptions + " - 32813 32814] " +
              kWindow + " " + kHelp + " -"},
        {129, "&File[57600 57601 57602 57603 57604 32905 - 57607 57609 57606 - 32885 - 57616 - 57665] "
              "&Edit[57643 57644 - 57635 57634 57637 32822 - 32838 Development[32890 32889 32891]] "
              "&View[59392 59393 - 32813 32814 Display Classes[32840 32841 32842 32843 32844 "
              "32845 32846 32847 32848 32849 32850 32851 32852 32853 32854 32855] "
              "Elevations[32865 32866 32867 32868 32869 32870] 32901 32902] " +
              kWindow +
              " Options[32782 32783 32784 32858 32785 - 32786 32787 32856 Draw Distances[32859 "
              "32872 32873 32874 32875 32876 32877 32878 32860 32879 32880] 32881 Sort Node "
              "Repository[32882 32883] 32887 32888 32893 32900 32903 32904] " +
              kHelp + " -"},
    };
    for (const Case& c : cases) {
        // Adds the menu id to failures, since the expectations below are shared by all the cases.
        SCOPED_TRACE(c.menu);
        const Menu& menu = MenuResource(c.menu);
        EXPECT_EQ(Shape(menu), c.shape);
        ForEachCommand(menu, [&](const MenuEntry& e) {
            // at() throws for an id that kTexts lacks, so a command newly added to a menu fails
            // this test until its text is listed there.
            EXPECT_EQ(e.text, kTexts.at(e.command)) << e.command;
        });
    }
    // Each type's windows show the menu of its type id; the TRK types show the main menu.
    const std::vector<int> menus = {131, 130, 129, 128, 132, 128};
    // The ids are matched by position, so the list above must follow the order of DocumentTypes()
    // and be as long: a new type needs its menu id at the same index.
    for (std::size_t i = 0; i < DocumentTypes().size(); ++i)
        EXPECT_EQ(DocumentTypes()[i].menuId, menus[i]);
}

// The step's name is put between the verb and the tab, so the shortcut stays in its own column:
// "&Undo" with "Move Point" becomes "&Undo Move Point" before the tab. An empty name gives the
// plain menu text, without a stray space.
TEST(CommandTable, UndoAndRedoNameTheStepTheyWouldTake) {
    struct Case {
        int id;
        // An ampersand in a step's name has to come out doubled, because a single one marks the
        // access key in a menu text: "Cut & Paste" is expected as "Cut && Paste".
        std::string step, text;
    } cases[] = {
        {cmd::Undo, "Move Point", "&Undo Move Point\tCtrl+Z"},
        {cmd::Redo, "Remove Node", "&Redo Remove Node\tCtrl+Y"},
        {cmd::Undo, "", "&Undo\tCtrl+Z"},
        {cmd::Redo, "Cut & Paste", "&Redo Cut && Paste\tCtrl+Y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepMenuText(c.id, c.step), c.text) << c.step;
    EXPECT_EQ(FindCommand(cmd::Redo)->prompt, "Redo the previously undone action");
}

// Covers the three situations WithTipOfTheDay meets: a Help popup without the tip, one that
// already has it, and a menu with no Help at all.
TEST(CommandTable, TipOfTheDayGoesFirstInHelpOnceOrInAHelpOfItsOwn) {
    Menu withTip = WithTipOfTheDay(MenuResource(130));
    // Index 4 is Help in menu 130, after File, Edit, View and Window. The tip brings its own
    // separator, which parts it from 57667.
    EXPECT_EQ(Shape({withTip[4]}), "&Help[105 - 57667 - 57664 32771]");
    // A second insertion would make the popup start "105 - 105 -", so running the function again
    // on its own result must leave the shape as it is.
    EXPECT_EQ(Shape(WithTipOfTheDay(withTip)), Shape(withTip)); // not twice
    // Takes just the File popup of menu 128, which leaves no Help to extend.
    Menu noHelp = {MenuResource(128)[0]};
    Menu added = WithTipOfTheDay(noHelp);
    // Stops the test before added[1] is read if no popup was appended. The new Help holds the tip
    // alone, with no separator, as nothing follows it.
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(Shape({added[1]}), "&Help[105]");
    EXPECT_EQ(added[1].items[0].text, "Ti&p of the Day...");
}

// Checks the strings first, then the order of toolbars and keys, and last that the ids agree
// across the tables.
TEST(CommandTable, PromptsToolTipsToolbarsAndAccelerators) {
    // The string table of the system's own commands: prompt, then tool tip.
    const std::map<int, std::pair<std::string, std::string>> strings = {
        {32772, {"Show Points", "Show Points"}}, {32773, {"Show Textures", "Show Textures"}},
        {32776, {"Show Axis", "Show Axis"}}, {32778, {"Show Lines", "Show Lines"}},
        {32779, {"Show Objects Filled", "Show Filled"}},
        {32781, {"Show Position of 3do Placement within track", "Show 3do Object Placement"}},
        {32788, {"Show Point Numbers", "Point Numbers"}},
        {32790, {"Show the Walls in the TRK file", "Show Walls"}},
        {32791, {"Show Track Section Numbers", "Track Section Numbers"}},
        {32792, {"Show Track Sections on 2D Display", "Show Track"}},
        {32793, {"Show 3DO parts on TRK display", "Show 3DO"}},
        {32809, {"Build the Dat File", "Build Track"}}, {32810, {"Start Pictavo", ""}},
        {32811, {"Start Pictavo", "Start Pictavo"}}, {32812, {"", "Start Ravola"}},
        {32821, {"Export Cameras to an Excel File", "Export Cameras"}},
        {32822, {"Update the Track", "Update Track"}}, {32823, {"Show Cameras", "Show Cameras"}},
        {32824, {"Show Cameras on TRK", "Show Cameras"}},
        {32825, {"Set Top of Drawing Tree", "Set Top of Drawing Tree"}},
        {32861, {"View Srb Files", "View Srbs"}}, {32871, {"Insert A New Point", "New Point"}},
        {32892, {"Draw Collision/Visibility Planes", "Show Planes"}},
        {32894, {"Show T-19 Rooms", "Show Rooms"}}, {32896, {"Add a New Plane", "New Plane"}},
        {32897, {"Show Vertex Normals", "Show Normals"}},
        {32898, {"Add a New Normal", "New Normal"}}, {32899, {"Add a New String", "New String"}},
    };
    for (const auto& [id, texts] : strings) {
        const CommandInfo* info = FindCommand(id);
        // Has to be an ASSERT: the next lines read through the pointer, which is null for an
        // unknown id.
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->prompt, texts.first) << id;
        EXPECT_EQ(info->toolTip, texts.second) << id;
    }
    // Writes a toolbar as text, with "|" for id 0, which stands for a gap between buttons. A space
    // follows every item, so the expected strings end in one too.
    auto shape = [](const std::vector<int>& ids) {
        std::ostringstream out;
        for (int id : ids)
            out << (id ? std::to_string(id) : "|") << ' ';
        return out.str();
    };
    EXPECT_EQ(shape(MainToolbar()), "57600 57601 57603 | 57635 57634 57637 | 57607 57664 57669 | "
                                    "32809 | 32871 32896 32898 32899 | 32774 32775 32780 32792 "
                                    "32793 | 32811 32812 | 32897 ");
    EXPECT_EQ(shape(ViewToolbar()), "32776 32772 32778 32779 32781 32861 32824 32773 32892 32894 "
                                    "32897 | 32788 32790 32791 ");
    std::ostringstream keys;
    // A command may have several keys, as 57643 has Ctrl+Z and Alt+Backspace, so the keys are
    // compared as a list in table order and not looked up by command.
    for (const Accelerator& a : Accelerators())
        keys << a.keys << '=' << a.command << ' ';
    EXPECT_EQ(keys.str(), "Ctrl+N=57600 Ctrl+O=57601 Ctrl+S=57603 Ctrl+P=57607 Ctrl+Z=57643 "
                          "Alt+Backspace=57643 Ctrl+Y=57644 Ctrl+Shift+Z=57644 Ctrl+X=57635 Shift+Delete=57635 Ctrl+C=57634 "
                          "Ctrl+Insert=57634 Ctrl+V=57637 Shift+Insert=57637 F1=57670 "
                          "Shift+F1=57669 F2=32825 F5=32822 F6=57680 Shift+F6=57681 Ctrl+Q=57665 ");
    // Every command a menu, toolbar or key names is in the table, once; toggles carry check
    // marks, the one-shot commands beside them do not.
    std::set<int> ids;
    // insert reports false in second when the id is already in the set, which exposes a duplicate.
    // The set must be filled here, before the checks below look ids up in it.
    for (const CommandInfo& info : CommandTable())
        EXPECT_TRUE(ids.insert(info.id).second) << "twice: " << info.id;
    for (int menu : {128, 129, 130, 131, 132})
        ForEachCommand(MenuResource(menu), [&](const MenuEntry& e) { EXPECT_TRUE(ids.count(e.command)); });
    // Zero marks a gap and has no entry in the table, so it is let through.
    for (int id : MainToolbar())
        EXPECT_TRUE(!id || ids.count(id)) << id;
    for (int id : ViewToolbar())
        EXPECT_TRUE(!id || ids.count(id)) << id;
    for (const Accelerator& a : Accelerators())
        EXPECT_TRUE(ids.count(a.command)) << a.command;
    // Covers single toggles and members of a group alike: 32859 is one of the draw distances,
    // 32881 stands alone.
    for (int id : {32772, 32795, 32840, 32783, 32859, 32881, 32882, 59392})
        EXPECT_TRUE(FindCommand(id)->checkable) << id;
    // 32806 and 32807 show or hide all data at once, so unlike 32801 to 32805 they have no state
    // of their own to mark.
    for (int id : {32786, 32806, 32807, 32774, 32822, 57603})
        EXPECT_FALSE(FindCommand(id)->checkable) << id;
    EXPECT_EQ(FindCommand(cmd::TrackView)->opensType, DocumentType::TrkTable);
    EXPECT_EQ(FindCommand(cmd::LpCharts)->opensType, DocumentType::AiLine);
    // The tree panel's commands that open dialogs, with their texts.
    for (int id : {32820, 32834, 32828, 32829, 32830, 32831, 32837, 32832, 32833, 32862}) {
        // None of these ids occurs in the menus checked by the first test, so their texts are
        // compared here instead.
        ASSERT_NE(FindCommand(id), nullptr) << id;
        EXPECT_EQ(FindCommand(id)->menuText, kTexts.at(id));
    }
}
