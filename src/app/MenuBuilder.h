#pragma once

#include "documents/Commands.h"

#include <functional>

class QAction;
class QString;
class QMenu;
class QWidget;

// Menus from the command table's data: the frame's menu bars and the tree's pop-up menus are
// built by this one builder. A separator shows only between items; a popup left empty goes.
struct MenuBuilder {
    // Whether a command's entry shows (its type registered, a handler there).
    std::function<bool(int command)> offered;
    // Adds the entry's items to the menu (usually one; the recent files are several).
    std::function<void(QWidget* menu, const MenuEntry& entry)> addCommand;
    // Each popup once filled (to hook its signals).
    std::function<void(QMenu* popup, const MenuEntry& entry)> popupMade;

    void Fill(QWidget* target, const std::vector<MenuEntry>& entries) const;
};

// An item of one menu that stands for the frame's action of its command: the same text,
// state, check mark and data, triggering it. Items are never shared between menus, so every
// menu shows the accessibility bus all of its own items.
QAction* MenuItemFor(QAction* command, const QString& text, QWidget* menu);
