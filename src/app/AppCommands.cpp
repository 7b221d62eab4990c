// The application's own commands: tips, about, credits, the palette, opening, the recent
// files, the external tools and the frame's toolbars, status bar and window arrangement.
#include "MainWindow.h"

#include "Dialogs.h"
#include "HelpWindow.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "images/PaletteFile.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QProcess>
#include <QStatusBar>
#include <QToolBar>

void MainWindow::ShowTipOfTheDay() {
    TipDialog dialog(Profile(), "tips.txt", this);
    dialog.exec();
}

// Each handler captures this frame and reads its state when it runs, so the table must not outlive
// the frame. Where a second function is given, it reports the command's state, its first value
// being whether the command can be used now.
void MainWindow::AddApplicationCommands() {
    CommandHandlers& c = m_AppCommands;
    c.Add(cmd::TipOfTheDay, [this] { ShowTipOfTheDay(); });
    c.Add(cmd::About, [this] { AboutDialog(this).exec(); });
    c.Add(cmd::Credits, [this] { CreditsDialog(this).exec(); });
    AddHelpCommands(c, *this);
    c.Add(cmd::ImportPalette, [this] {
        FileDialogRequest request;
        request.initialName = "unnamed";
        request.defaultExtension = "*";
        request.filter = "Palette (*.pal)|*.pal|All Files (*.*)|*.*|";
        // No path comes back when the dialog is cancelled, and the palette then stays as it is.
        if (auto path = Host().fileDialogs->Run(request))
            ImportPalette(*path, m_Palette);
    });
    c.Add(cmd::New, [this] { NewDocument(); },
          [this] { return CommandState{!NewDocumentChoices().empty(), false}; });
    c.Add(cmd::Open, [this] {
        FileDialogRequest request;
        request.filter = m_Registry.OpenFilter();
        if (auto path = Host().fileDialogs->Run(request))
            OpenDocumentFile(QString::fromStdString(*path));
    });
    c.Add(cmd::PrintSetup, [this] { QPageSetupDialog(&Printer(), this).exec(); });
    // Each slot of the recent list has its own command number, RecentFile + i. With three files
    // listed, slots 0 to 2 are enabled and the rest disabled. The handler checks the index again
    // because the list can shrink between the state being read and the command being run.
    for (int i = 0; i < cmd::RecentFileCount; ++i)
        c.Add(cmd::RecentFile + i,
              [this, i] {
                  if (i < static_cast<int>(m_Recent.Paths().size()))
                      OpenDocumentFile(QString::fromStdString(m_Recent.Paths()[i]));
              },
              [this, i] {
                  return CommandState{i < static_cast<int>(m_Recent.Paths().size()), false};
              });
    c.Add(cmd::Exit, [this] { close(); });
    c.Add(cmd::ExecuteRavola, [this] { StartTool(ExternalTool::Ravola); });
    c.Add(cmd::ExecutePictavo, [this] { StartTool(ExternalTool::Pictavo); });
    c.Add(cmd::EditRavolaLocation, [this] { ChooseToolLocation(ExternalTool::Ravola); });
    c.Add(cmd::EditPictavoLocation, [this] { ChooseToolLocation(ExternalTool::Pictavo); });
    // The main toolbar decides for both: if it is visible both are hidden, otherwise both are
    // shown, so the two come back into step even if only one had been hidden.
    c.AddToggle(cmd::ViewToolbar, [this] { return m_MainToolbar->isVisible(); }, [this] {
        bool show = !m_MainToolbar->isVisible();
        m_MainToolbar->setVisible(show);
        m_ViewToolbar->setVisible(show);
    });
    c.AddToggle(cmd::ViewStatusBar, [this] { return statusBar()->isVisible(); },
                [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    auto anyWindow = [this] { return CommandState{!m_Mdi->subWindowList().isEmpty(), false}; };
    c.Add(cmd::WindowCascade, [this] { m_Mdi->cascadeSubWindows(); }, anyWindow);
    c.Add(cmd::WindowTile, [this] { m_Mdi->tileSubWindows(); }, anyWindow);
    c.Add(cmd::WindowArrange, [this] {
        // Minimised windows in a row along the bottom of the area.
        int x = 0;
        // Each window starts where the one before it ended: widths of 160 and 200 put three
        // windows at x = 0, 160 and 360. In an area 600 high, a window 30 high gets y = 570.
        for (QMdiSubWindow* w : m_Mdi->subWindowList()) {
            if (!w->isMinimized())
                continue;
            w->move(x, m_Mdi->viewport()->height() - w->height());
            x += w->width();
        }
    }, anyWindow);
}

// The active document is looked up when a command runs, never captured, since documents open and
// close while this table stays. There may be none, so handlers that use it test for null.
void MainWindow::AddDocumentFrameCommands() {
    // The framework's document commands, on the active window's document.
    CommandHandlers& c = m_DocumentFrameCommands;
    c.Add(cmd::Close, [this] {
        if (EditorDocument* doc = ActiveDocument())
            CloseDocument(*doc);
    });
    // The reload request is taken only after a failed save. Reloading closes this document and
    // opens its path again, so doc must not be used afterwards.
    c.Add(cmd::Save, [this] {
        if (EditorDocument* doc = ActiveDocument(); doc && !doc->Save() && doc->TakeReloadRequest())
            ReloadDocument(*doc);
    });
    c.Add(cmd::SaveAs, [this] {
        EditorDocument* doc = ActiveDocument();
        if (!doc)
            return;
        FileDialogRequest request;
        request.save = true;
        request.initialName = doc->Path();
        request.filter = doc->SaveAsFilter();
        // The titles are refreshed only after a path was chosen and the save succeeded; a
        // cancelled dialog changes nothing.
        if (auto path = Host().fileDialogs->Run(request); path && doc->SaveAs(*path))
            RetitleDocumentWindows(*doc);
    }, [this] {
        EditorDocument* doc = ActiveDocument();
        return CommandState{doc && !doc->SaveAsFilter().empty(), false};
    });
    c.Add(cmd::WindowNew, [this] {
        DocumentView* view = ActiveView();
        if (!view)
            return;
        // The view may supply its own second window. If it returns null, the document type's
        // provider is asked for a fresh view of the same document.
        if (DocumentView* another = view->NewWindow())
            ShowView(another);
        else
            OpenExtraView(view->Document(), view->Type());
    });
    // Undo and Redo of the active window's document, named after the step they would take.
    c.Add(cmd::Undo, [this] { m_UndoGroup.undo(); }, [this] {
        return CommandState{m_UndoGroup.canUndo(), false,
                            StepMenuText(cmd::Undo, m_UndoGroup.undoText().toStdString())};
    });
    c.Add(cmd::Redo, [this] { m_UndoGroup.redo(); }, [this] {
        return CommandState{m_UndoGroup.canRedo(), false,
                            StepMenuText(cmd::Redo, m_UndoGroup.redoText().toStdString())};
    });
}

// Builds the command from the profile, checks that the tool's file exists, then starts it
// detached, so it keeps running after the editor quits. Failures go to the error log.
void MainWindow::StartTool(ExternalTool tool) {
    LaunchCommand launch = ToolLaunchCommand(tool, Profile());
    QString program = QString::fromStdString(launch.program);
    QStringList arguments;
    for (const std::string& a : launch.arguments)
        arguments << QString::fromStdString(a);
    // The file the user means: the Windows program itself when wine runs it.
    QString file = arguments.isEmpty() ? program : arguments.first();
    // Under wine the program is wine itself, which would start well enough even with the tool's
    // file gone. Testing the first argument instead catches that case.
    if (!QFileInfo(file).isFile()) {
        LogErr() << "Cannot start " << InfoOf(tool).name << ": " << file.toStdString()
                 << " does not exist" << std::endl;
        return;
    }
    // The tool's own folder becomes its working directory. Success here means only that the
    // process started, not that the tool went on to work.
    if (!QProcess::startDetached(program, arguments, QFileInfo(file).absolutePath()))
        LogErr() << "Cannot start " << InfoOf(tool).name << ": " << program.toStdString()
                 << " could not be run" << std::endl;
}

void MainWindow::ChooseToolLocation(ExternalTool tool) {
    // The stored location is turned into a local path, with the wine prefix and home folder as
    // context, so the folder dialog can start there.
    QString start = QString::fromStdString(
        LocalPathOf(ToolLocation(tool, Profile()), qEnvironmentVariable("WINEPREFIX").toStdString(),
                    qEnvironmentVariable("HOME").toStdString()));
    QString folder = QFileDialog::getExistingDirectory(
        nullptr, QString::fromStdString(LocationDialogTitle(tool)), start);
    // A cancelled dialog gives an empty string, passed on as nullopt to keep it distinct from a
    // chosen folder.
    StoreToolLocation(tool, folder.isEmpty() ? std::nullopt : std::optional(folder.toStdString()),
                      Profile());
}
