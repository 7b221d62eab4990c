/*
 * Walks a list of menu entries and adds separators, commands and popups to a menu bar or a menu,
 * calling itself to fill each popup. The offered callback decides whether a command shows, and
 * addCommand does the adding. MenuItemFor makes a separate action that mirrors a command's action
 * and passes its own triggering on to it.
 */
#include "MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void MenuBuilder::Fill(QWidget* target, const std::vector<MenuEntry>& items) const {
    auto* bar = qobject_cast<QMenuBar*>(target);
    auto* menu = qobject_cast<QMenu*>(target);
    bool pendingSeparator = false;
    auto flushSeparator = [&] {
        // A separator waits until something follows it, so A, separator, hidden B, separator, C
        // gives A, one separator, C. One that would come first is dropped.
        if (pendingSeparator && !target->actions().isEmpty())
            bar ? bar->addSeparator() : menu->addSeparator();
        pendingSeparator = false;
    };
    for (const MenuEntry& e : items) {
        switch (e.kind) {
        case MenuEntry::Kind::Separator:
            pendingSeparator = true;
            // A bar keeps a separator that ends its list, while a menu drops it.
            if (bar && &e == &items.back())
                flushSeparator();
            break;
        case MenuEntry::Kind::Command:
            if (offered && !offered(e.command))
                break;
            flushSeparator();
            addCommand(target, e);
            break;
        case MenuEntry::Kind::Popup: {
            flushSeparator();
            QMenu* sub = bar ? bar->addMenu(QString::fromStdString(e.text))
                             : menu->addMenu(QString::fromStdString(e.text));
            Fill(sub, e.items);
            if (sub->actions().isEmpty()) { // everything in it waits for a document type
                delete sub;
                break;
            }
            if (popupMade)
                popupMade(sub, e);
            break;
        }
        }
    }
}

QAction* MenuItemFor(QAction* command, const QString& text, QWidget* menu) {
    auto* item = new QAction(text, menu);
    item->setData(command->data());
    item->setStatusTip(command->statusTip());
    item->setToolTip(command->toolTip());
    item->setIcon(command->icon());
    item->setIconVisibleInMenu(false);
    auto follow = [item, command] {
        item->setText(command->text());
        item->setEnabled(command->isEnabled());
        item->setCheckable(command->isCheckable());
        item->setChecked(command->isChecked());
    };
    follow();
    item->setText(text);
    // The item is the connection's context, so the following ends when the menu that owns it is
    // deleted.
    QObject::connect(command, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, command, [command] { command->trigger(); });
    menu->addAction(item);
    return item;
}
