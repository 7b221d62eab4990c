/*
 * Builds the tree panel's pop-up menu for the selected item and runs the commands chosen from it.
 * A map from command id to handler decides what can be offered; the constructor fills it and
 * Register changes it later. Fill turns the core's command list into actions, and a triggered
 * action goes through Execute, which checks the command again, runs its handler and then calls
 * m_After. Execute and OnChange share the m_Running count, which holds back refreshes while a
 * command that shows its own result is at work.
 */
#include "TreeCommandMenu.h"

#include "MenuBuilder.h"
#include "QtTreePanel.h"
#include "documents/Commands.h"
#include "documents/FileKinds.h"
#include "foundations/Observer.h"
#include "foundations/RavolaFile.h"
#include "model3do/C3do.h"

#include <QMenu>
#include <algorithm>
#include <iterator>
#include <filesystem>

TreeCommandMenu::TreeCommandMenu(QtTreePanel& panel, CObjectTreeCommands::DocumentOf documentOf)
    : m_Panel(panel), m_Commands(panel, std::move(documentOf)) {
    RegisterBuiltIn();
}

void TreeCommandMenu::RegisterBuiltIn() {
    // The handlers keep this reference or the this pointer, so they are valid only while this
    // object lives at the same address.
    CObjectTreeCommands& c = m_Commands;
    // A table record's editor (planes, normals, handles, values) comes back as an edit.
    Register(cmd::Explore, [&c](TreeItem s) { c.Explore(s); });
    Register(cmd::SetTopOfDrawingTree, [&c](TreeItem s) { c.SetTopOfDrawingTree(s); });
    Register(cmd::SaveSelectedFileAs, [this](TreeItem s) {
        // An item whose object is missing or not a CRavolaFile is passed over without a message;
        // Execute still returns true for it.
        if (auto* file = dynamic_cast<CRavolaFile*>(m_Panel.GetItemObject(s))) {
            file->Load(1);
            SaveSelectedFileAs(*file);
        }
    });
    Register(cmd::OutputTree, [this, &c](TreeItem s) {
        // Beside the file's track, not in the folder the program happened to start in.
        auto* model = dynamic_cast<C3do*>(m_Panel.GetItemObject(s));
        // Without a C3do or a folder the path is plain "tree.txt", relative to the current
        // directory. A folder "tracks/a" gives "tracks/a/tree.txt".
        std::string folder = model ? model->LookupFolder() : std::string();
        c.OutputTree(s, (std::filesystem::path(folder) / "tree.txt").string());
    });
    Register(cmd::View3doStats, [&c](TreeItem) { c.View3doStats(); });
    Register(cmd::RemoveNode, [&c](TreeItem s) { c.RemoveNode(s); });
    Register(cmd::CutNode, [&c](TreeItem s) { c.CutNode(s); });
    Register(cmd::CopyNode, [&c](TreeItem s) { c.CopyNode(s); });
    Register(cmd::PasteNode, [&c](TreeItem s) { c.PasteNode(s); });
    Register(cmd::SelectPoint, [&c](TreeItem s) { c.SelectPoint(s); });
    // The commands that open the node and record dialogs.
    for (int id : {cmd::EditNode, cmd::ReplaceNode, cmd::InsertPoint, cmd::InsertPlane,
                   cmd::InsertString, cmd::InsertChildNode, cmd::Rename})
        Register(id, [&c, id](TreeItem s) { c.Run(id, s); });
}

void TreeCommandMenu::Register(int command, Run run) {
    // An empty function removes the id instead of being stored. Stored, it would count as handled,
    // and calling it would throw.
    if (run)
        m_Handlers[command] = std::move(run);
    else
        m_Handlers.erase(command);
}

bool TreeCommandMenu::Enabled(int command, TreeItem selected) const {
    return Handles(command) && m_Commands.Applies(command, selected);
}

bool TreeCommandMenu::Execute(int command, TreeItem selected) {
    auto it = m_Handlers.find(command);
    // Checked here as well as in Enabled, because an action keeps the state it got when the menu
    // was filled, and Execute can be called without a menu.
    if (it == m_Handlers.end() || !m_Commands.Applies(command, selected))
        return false;
    Run run = it->second; // a handler may register others while it runs
    // These list their file again themselves, with the node revealed: their edit is not
    // refreshed twice. Any other command's changes are shown as they are announced.
    static const int kShowOwnResult[] = {cmd::EditNode, cmd::RemoveNode, cmd::ReplaceNode,
                                         cmd::CutNode, cmd::PasteNode, cmd::InsertPoint,
                                         cmd::InsertPlane, cmd::InsertString,
                                         cmd::InsertChildNode, cmd::Rename};
    const bool own = std::find(std::begin(kShowOwnResult), std::end(kShowOwnResult), command) !=
                     std::end(kShowOwnResult);
    // The bool adds 0 or 1. A count, unlike a flag, survives a handler that executes another
    // command: the inner one goes from 1 to 2 and back to 1, and the outer one stays marked.
    m_Running += own;
    run(selected);
    m_Running -= own;
    // Called after the count is back down, so a change announced from here is refreshed as usual.
    if (m_After)
        m_After();
    return true;
}

TreeMenu TreeCommandMenu::Fill(QMenu& menu, TreeItem selected) {
    const TreeMenu which = TreeMenuFor(m_Panel.GetItemObject(selected));
    menu.setTitle(TreeMenuName(which));
    menu.setAccessibleName(TreeMenuName(which));
    // The sub-menu as menu data, built as the frame builds its menu bars.
    std::vector<MenuEntry> entries;
    for (int id : TreeMenuCommands(which)) {
        MenuEntry e;
        // An id of 0 stands for no command, so its entry keeps the defaults of MenuEntry.
        if (id != 0) {
            const CommandInfo* info = FindCommand(id);
            e.kind = MenuEntry::Kind::Command;
            e.command = id;
            e.text = info ? info->menuText : std::string();
        }
        entries.push_back(e);
    }
    MenuBuilder builder;
    // The table row is required as well as the handler: addCommand below uses the result of
    // FindCommand without testing it.
    builder.offered = [this](int id) { return FindCommand(id) && Handles(id); };
    builder.addCommand = [this, selected](QWidget* target, const MenuEntry& e) {
        const int id = e.command;
        auto* a = new QAction(QString::fromStdString(e.text), target);
        a->setData(id);
        a->setStatusTip(QString::fromStdString(FindCommand(id)->prompt));
        a->setEnabled(Enabled(id, selected));
        // The item is captured by value, so the action works on the item the menu was filled for
        // even if the selection moves. With target as context, the connection ends when the menu
        // is destroyed.
        QObject::connect(a, &QAction::triggered, target, [this, id, selected] { Execute(id, selected); });
        target->addAction(a);
    };
    builder.Fill(&menu, entries);
    return which;
}

void TreeCommandMenu::OnChange(const Change& change) {
    // Dropping the change here is right only for commands in kShowOwnResult; one listed there that
    // does not show its own result would leave the tree stale.
    if (m_Running == 0)
        m_Commands.Refresh(change);
}
