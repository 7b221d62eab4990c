#pragma once

#include "documents/ObjectTreeCommands.h"

#include <functional>
#include <map>

class QMenu;
class QtTreePanel;

// The tree panel's pop-up menus and their commands. The sub-menu follows the selected item's
// kind; each command acts on the selected item through the core's CObjectTreeCommands. A
// command shows once it has a handler here and a row in the command table, enabled while the
// core says it applies to the selected item, so windows that bring a command (the node
// dialogs) plug in with Register.
class TreeCommandMenu {
public:
    using Run = std::function<void(TreeItem selected)>;
    TreeCommandMenu(QtTreePanel& panel, CObjectTreeCommands::DocumentOf documentOf);

    // Binds a command of the tree menus (replacing an earlier handler of the id).
    void Register(int command, Run run);
    bool Handles(int command) const { return m_Handlers.count(command) != 0; }
    bool Enabled(int command, TreeItem selected) const;
    // Runs the command on the item; false when it has no handler or does not apply there.
    bool Execute(int command, TreeItem selected);
    // Fills the menu with the sub-menu for the item, and says which one it was.
    TreeMenu Fill(QMenu& menu, TreeItem selected);

    // A change a document announced: the changed file's items again. A command of this menu
    // shows its own result (with the node revealed), so its edit is not refreshed twice.
    void OnChange(const Change& change);

    CObjectTreeCommands& Commands() { return m_Commands; }
    // Called after every command (the frame's command states).
    std::function<void()> m_After;

private:
    void RegisterBuiltIn();

    QtTreePanel& m_Panel;
    CObjectTreeCommands m_Commands;
    std::map<int, Run> m_Handlers;
    int m_Running = 0;
};
