#include "HelpWindow.h"
#include "MainWindow.h"
#include "OutputPanel.h"
#include "TestDocuments.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QItemSelectionModel>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

// F1, Shift+F1 and Help Topics open the bundled manual at the page of where the user is.
class HelpTests : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;
    std::unique_ptr<QSettings> m_Settings;

    HelpWindow* Help(MainWindow& w) {
        return w.findChild<HelpWindow*>("helpWindow", Qt::FindDirectChildrenOnly);
    }

private slots:
    void init() {
        m_Settings = std::make_unique<QSettings>(m_Dir.filePath("settings.ini"), QSettings::IniFormat);
    }

    void f1OpensThePageOfTheActiveWindow() {
        MainWindow w(*m_Settings);
        for (DocumentType t : {DocumentType::Object3do, DocumentType::AiLine, DocumentType::LoneTrk})
            w.RegisterDocumentType(t, std::make_unique<FakeProvider>(t));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The idle prompt now tells the truth: F1 has a handler and a page to show.
        QCOMPARE(w.StatusPane(0)->text(), QString("For Help, press F1"));
        QVERIFY(w.Action(57670)->isEnabled());
        QCOMPARE(w.Action(57670)->shortcut(), QKeySequence(Qt::Key_F1));

        QVERIFY(QFile::exists(":/manual/index.md"));
        w.Action(57670)->trigger();
        QVERIFY(Help(w) && Help(w)->isVisible());
        QCOMPARE(Help(w)->CurrentPage(), std::string("index.md"));
        QVERIFY(Help(w)->Browser()->toPlainText().contains("Ravola Stradel Help"));

        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "a.3do")));
        DocumentView* object = w.ActiveView();
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "race.lp")));
        w.Action(57670)->trigger();
        QCOMPARE(Help(w)->CurrentPage(), std::string("lp-chart.md"));
        QVERIFY(Help(w)->Browser()->toPlainText().contains("View LP Options"));
        QVERIFY(Help(w)->windowTitle().endsWith("The AI line charts")); // marked in the contents
        QCOMPARE(w.findChildren<HelpWindow*>().size(), 1); // one window, shown again
        w.findChild<QMdiArea*>()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(object->parentWidget()));
        w.Action(57670)->trigger();
        QCOMPARE(Help(w)->CurrentPage(), std::string("view-3do.md"));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "m.trk")));
        w.Action(57670)->trigger();
        QCOMPARE(Help(w)->CurrentPage(), std::string("track-view.md"));
        // With the focus in the tree panel, its page.
        QApplication::setActiveWindow(&w);
        w.TreeWidget()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w.TreeWidget());
        w.Action(57670)->trigger();
        QCOMPARE(Help(w)->CurrentPage(), std::string("tree-panel.md"));

        // The panels have their own pages.
        QCOMPARE(HelpPageAt(w, w.TreeWidget()), std::string("tree-panel.md"));
        QCOMPARE(HelpPageAt(w, w.Output()), std::string("output-panel.md"));
        QCOMPARE(HelpPageAt(w, w.StatusPane(0)), std::string("main-window.md"));

        // Help Topics: the contents, whose links lead to the pages.
        w.Action(57667)->trigger();
        QCOMPARE(Help(w)->CurrentPage(), std::string("index.md"));
        Help(w)->Browser()->setSource(QUrl("tree-panel.md"));
        QCOMPARE(Help(w)->CurrentPage(), std::string("tree-panel.md"));
        QVERIFY(Help(w)->Browser()->toPlainText().contains("Set Top of Drawing Tree"));
        Help(w)->Browser()->backward();
        QCOMPARE(Help(w)->CurrentPage(), std::string("index.md"));
    }

    // In a dialog the frame's keys do not work: F1 opens the dialogs' page in a help window of
    // the dialog's own, which the dialog does not block.
    void f1InADialogOpensTheDialogsPage() {
        MainWindow w(*m_Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QDialog dialog(&w);
        auto* field = new QLineEdit(&dialog);
        std::string shown;
        bool usable = false;
        QTimer::singleShot(0, [&] {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_F1);
            if (auto* help = dialog.findChild<HelpWindow*>()) {
                shown = help->CurrentPage();
                // A window of the modal dialog itself is not blocked by it.
                usable = help->isVisible() && help->parentWidget() == &dialog;
            }
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(shown, std::string("dialogs.md"));
        QVERIFY(usable);
        QCOMPARE(field->text(), QString()); // the key went to the help, not the field
        QVERIFY(!Help(w)); // the frame's own help window was not needed
    }

    void shiftF1OpensThePageOfTheWindowClicked() {
        MainWindow w(*m_Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Action(57669)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
        w.Action(57669)->trigger();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
        QTest::mouseClick(w.TreeWidget()->viewport(), Qt::LeftButton);
        QVERIFY(Help(w) && Help(w)->isVisible());
        QCOMPARE(Help(w)->CurrentPage(), std::string("tree-panel.md"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        const QItemSelectionModel* selection = w.TreeWidget()->selectionModel();
        QVERIFY(!selection || !selection->hasSelection()); // the click was only for help

        // Esc leaves the mode; the next click is an ordinary one.
        Help(w)->hide();
        w.Action(57669)->trigger();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(w.Output(), Qt::LeftButton);
        QVERIFY(!Help(w)->isVisible());
    }
};

QTEST_MAIN(HelpTests)
#include "HelpTests.moc"
