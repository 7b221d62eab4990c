// Windows opened on a track and on a lone 3DO, closed in every order, the document closed and
// the editor quit: nothing may crash or leak (the test runs in the sanitizer build too), and
// the views' switches reach the profile when they go.
#include "EditorFrame.h"
#include "GlDrivers.h"
#include "MainWindow.h"
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/Commands.h"
#include "documents/DatDocument.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "views/OpenViews.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The windows a track can show besides its first 2D window.
enum class Extra { NewWindow, TrackView, Member3d, LpCharts };
const Extra kExtras[] = {Extra::NewWindow, Extra::TrackView, Extra::Member3d, Extra::LpCharts};

const char* NameOf(Extra e) {
    switch (e) {
    case Extra::NewWindow: return "New Window";
    case Extra::TrackView: return "Track View";
    case Extra::Member3d: return "hut.3do";
    case Extra::LpCharts: return "LP Charts";
    }
    return "?";
}

// Opens the extra windows from the track's first window, as the menus do.
bool OpenExtras(EditorFrame& f, const std::vector<Extra>& extras) {
    QMdiSubWindow* first = f.Windows().value(0);
    for (Extra e : extras) {
        f.Activate(first);
        switch (e) {
        case Extra::NewWindow:
            if (!f.window->ExecuteCommand(cmd::WindowNew))
                return false;
            break;
        case Extra::TrackView:
            if (!f.window->ExecuteCommand(cmd::TrackView))
                return false;
            break;
        case Extra::LpCharts:
            if (!f.window->ExecuteCommand(cmd::LpCharts))
                return false;
            break;
        case Extra::Member3d: {
            C3do* hut = f.Member("hut.3do");
            if (!hut)
                return false;
            hut->Explore();
            break;
        }
        }
    }
    return f.Windows().size() == static_cast<qsizetype>(extras.size() + 1);
}

bool Has(const QString& iniPath, const QString& key) {
    QSettings written(iniPath, QSettings::IniFormat);
    return written.contains(key);
}

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_Demo;
    QString m_Dat;
    QString m_Lone;

private slots:
    void initTestCase() {
        QVERIFY(MakeDemoTrack(m_Demo.path().toStdString(), DemoOptions{}, nullptr));
        m_Dat = m_Demo.filePath("demo.dat");
        // A lone copy of a member.
        RecordingHost quiet;
        quiet.readTrackTree = false;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        QVERIFY(doc.Open(m_Dat.toStdString()));
        auto* hut = dynamic_cast<C3do*>(doc.m_Dat->FindMember("hut.3do"));
        QVERIFY(hut);
        hut->Load(0);
        QVERIFY(hut->m_Loaded);
        m_Lone = m_Demo.filePath("lone.3do");
        std::ofstream out(m_Lone.toStdString(), std::ios::binary);
        QVERIFY(hut->WriteToStream(out));
    }

    // Every set of windows on a track, closed one by one in every order; then the same sets
    // closed at once by File > Close from each of its windows.
    void windowsCloseInEveryOrder() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("s.ini");
        EditorFrame f(ini);
        int runs = 0;
        for (unsigned mask = 0; mask < 16; ++mask) {
            std::vector<Extra> extras;
            for (int i = 0; i < 4; ++i)
                if (mask & (1u << i))
                    extras.push_back(kExtras[i]);
            std::vector<int> order(extras.size() + 1);
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = static_cast<int>(i);
            do {
                QVERIFY(f.window->OpenDocumentFile(m_Dat));
                QVERIFY2(OpenExtras(f, extras), qPrintable(QString::number(mask)));
                const QList<QMdiSubWindow*> windows = f.Windows();
                for (int i : order) {
                    windows[i]->close();
                    EditorFrame::Settle();
                }
                QVERIFY(f.Windows().isEmpty());
                QVERIFY(f.window->Documents().empty());
                ++runs;
            } while (std::next_permutation(order.begin(), order.end()));
            for (std::size_t from = 0; from <= extras.size(); ++from) {
                QVERIFY(f.window->OpenDocumentFile(m_Dat));
                QVERIFY(OpenExtras(f, extras));
                f.Activate(f.Windows()[static_cast<qsizetype>(from)]);
                QVERIFY(f.window->ExecuteCommand(cmd::Close));
                EditorFrame::Settle();
                QVERIFY2(f.Windows().isEmpty(), NameOf(extras.empty() ? Extra::NewWindow
                                                                      : extras[0]));
                QVERIFY(f.window->Documents().empty());
            }
        }
        QCOMPARE(runs, 1 + 4 * 2 + 6 * 6 + 4 * 24 + 120);
        QVERIFY(Has(ini, "Preferences/showTrk"));
        QVERIFY(Has(ini, "3doPreferences/showAxis"));
    }

    // A lone 3DO's windows closed in every order, and by File > Close.
    void loneObjectWindowsClose() {
        QTemporaryDir dir;
        EditorFrame f(dir.filePath("s.ini"));
        for (int closeBy = 0; closeBy < 3; ++closeBy) {
            QVERIFY(f.window->OpenDocumentFile(m_Lone));
            QVERIFY(f.window->ExecuteCommand(cmd::WindowNew));
            QCOMPARE(f.Windows().size(), 2);
            if (closeBy == 2) {
                QVERIFY(f.window->ExecuteCommand(cmd::Close));
            } else {
                const QList<QMdiSubWindow*> windows = f.Windows();
                windows[closeBy]->close();
                EditorFrame::Settle();
                windows[1 - closeBy]->close();
            }
            EditorFrame::Settle();
            QVERIFY(f.Windows().isEmpty());
            QVERIFY(f.window->Documents().empty());
        }
    }

    // Quitting with one to three documents and every kind of window open, with and without
    // the deferred deletions done before the frame goes (as when the event loop ends).
    void quitWithDocumentsOpen_data() {
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("settle");
        for (int n = 1; n <= 3; ++n)
            for (bool settle : {false, true})
                QTest::addRow("%d documents%s", n, settle ? ", settled" : "") << n << settle;
    }
    void quitWithDocumentsOpen() {
        QFETCH(int, documents);
        QFETCH(bool, settle);
        QTemporaryDir dir;
        const QString ini = dir.filePath("s.ini");
        {
            EditorFrame f(ini);
            QVERIFY(f.window->OpenDocumentFile(m_Dat));
            QVERIFY(OpenExtras(f, {Extra::NewWindow, Extra::TrackView, Extra::Member3d,
                                   Extra::LpCharts}));
            if (documents >= 2)
                QVERIFY(f.window->OpenDocumentFile(m_Lone));
            if (documents >= 3) {
                QFile::copy(m_Dat, dir.filePath("second.dat"));
                QVERIFY(f.window->OpenDocumentFile(dir.filePath("second.dat")));
            }
            QCOMPARE(f.window->Documents().size(), static_cast<std::size_t>(documents));
            QVERIFY(f.window->ExecuteCommand(cmd::Exit));
            QVERIFY(!f.window->isVisible());
            if (settle)
                EditorFrame::Settle();
            f.window.reset();
        }
        QVERIFY(Has(ini, "Preferences/showTrk"));
        QVERIFY(Has(ini, "3doPreferences/showAxis"));
    }
};

STRADEL_GL_TEST_MAIN(LifecycleTest)
#include "LifecycleTest.moc"
