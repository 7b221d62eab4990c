/*
 * Registers two tree commands whose handlers look up the selected item's object, have an edit
 * built for it and pass that edit to the menu's commands.
 */
#include "ImportTreeCommands.h"

#include "DocumentFrame.h"
#include "QtTreePanel.h"
#include "TreeCommandMenu.h"
#include "bridge/TreeImports.h"
#include "documents/Commands.h"
#include "images/Mip.h"
#include "model3do/C3do.h"

#include <QApplication>
#include <QCursor>

void RegisterImportTreeCommands(TreeCommandMenu& menu, QtTreePanel& panel, IDocumentFrame& frame) {
    // The handlers capture by reference, so the menu, panel and frame must outlive them.
    menu.Register(cmd::ImportModel, [&menu, &panel](TreeItem selected) {
        // Null for a stale handle, an item without an object or one of another type: the command
        // then does nothing.
        auto* file = dynamic_cast<C3do*>(panel.GetItemObject(selected));
        if (!file)
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::unique_ptr<CEdit> edit = ImportModelFromTree(*file);
        QApplication::restoreOverrideCursor();
        menu.Commands().Apply(*file, std::move(edit));
    });
    menu.Register(cmd::ReplaceTexture, [&menu, &panel, &frame](TreeItem selected) {
        auto* mip = dynamic_cast<CMip*>(panel.GetItemObject(selected));
        if (!mip)
            return;
        // Read on each run, not at registration, so the edit gets the palette the frame returns
        // then.
        const auto& palette = frame.Palette();
        std::unique_ptr<CEdit> edit =
            ReplaceTextureFromTree(*mip, PaletteColours(palette.begin(), palette.end()));
        menu.Commands().Apply(*mip, std::move(edit));
    });
}
