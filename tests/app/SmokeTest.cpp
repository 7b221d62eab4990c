// The whole window on a real X server: it shows, paints its toolbars' icons and opens a
// document window.
#include "MainWindow.h"
#include "TestDocuments.h"
#include "demo/DemoTrack.h"
#include "support/Fixtures.h"
#include "track/TrackDocumentTypes.h"

#include <QTreeView>

#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

class SmokeTest : public QObject {
    Q_OBJECT
private slots:
    void wholeWindow() {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
        QVERIFY(MakeDemoTrack(dir.filePath("demo").toStdString(), DemoOptions{}, nullptr));
        MainWindow w(settings);
        RegisterTrackDocumentTypes(w);
        RecordingHost answers; // the question about the track's node tree: no
        answers.readTrackTree = false;
        w.resize(1024, 700);
        w.show();
        // show() can return before the X server has put the window on screen, so wait for that
        // before opening and grabbing.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.OpenDocumentFile(dir.filePath("demo/demo.dat")));
        QAbstractItemModel* rows = w.TreeWidget()->model();
        // Row 0 at the top level is the tree's root item; the opened archive is its first child.
        QCOMPARE(rows->index(0, 0, rows->index(0, 0)).data().toString(),
                 "TrackFile File " + dir.filePath("demo/demo.dat"));
        QTest::qWait(50);
        QImage shot = w.grab().toImage();
        QVERIFY(!shot.isNull());
        // Every toolbar button has an icon that draws something at twice the size.
        for (QToolBar* bar : w.findChildren<QToolBar*>()) {
            QVERIFY(bar->isVisible());
            for (QAction* a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                QImage icon = a->icon().pixmap(QSize(32, 32)).toImage();
                QVERIFY2(!icon.isNull(), qPrintable(a->toolTip()));
                // A pixmap can be non-null yet fully transparent, so the pixels are searched too;
                // the scan ends at the first one with any alpha.
                bool drawn = false;
                for (int y = 0; y < icon.height() && !drawn; ++y)
                    for (int x = 0; x < icon.width() && !drawn; ++x)
                        drawn = qAlpha(icon.pixel(x, y)) > 0;
                QVERIFY2(drawn, qPrintable(a->toolTip()));
            }
        }
        QCOMPARE(w.menuBar()->actions().first()->text(), QString("&File"));
        // The menu follows the active view: TrackWindowsTests expects 128 with the track table in
        // front and 132 with the charts.
        QCOMPARE(w.CurrentMenuId(), 130);
        // No answer is queued for a message box, so a save prompt here would block; opening the
        // track must leave it unmodified.
        QVERIFY(w.close());
    }
};

QTEST_MAIN(SmokeTest)
#include "SmokeTest.moc"
