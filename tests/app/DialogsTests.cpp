/*
 * Drives modal dialogs and editor windows from QtTest and compares what they leave in records,
 * documents and undo stacks. Since a modal dialog blocks its caller, each test that runs one first
 * queues a callback, then makes the blocking call; the callback types, clicks and closes the
 * dialog from inside its own event loop. Other tests build a box directly over its model and never
 * enter a loop. Whole-file changes are judged by serialising the 3do file before and after an
 * edit. Messages that would reach the user are collected by a host object the tests read back.
 */
#include "MainWindow.h"
#include "demo/DemoTrack.h"
#include "dialogs/ListChoiceDialog.h"
#include "dialogs/PolygonEditorWindow.h"
#include "dialogs/QtDialogHost.h"
#include "dialogs/ValueDialogBox.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/NewNode.h"
#include "documents/NodeDialogs.h"
#include "documents/PointsEditor.h"
#include "documents/RecordDialogs.h"
#include "documents/RecordExplore.h"
#include "documents/SmallDialogs.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Polygons.h"
#include "track/QtTreePanel.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#endif
#include "track/TrackContext.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "UndoHistory.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <sstream>

namespace {

// Acts on the value dialog the next exec() opens, as a user would.
void OnNextDialog(std::function<void(ValueDialogBox&)> act) {
    // A zero timer fires only when an event loop runs, here the nested loop of the modal dialog,
    // so this must be called before the call that opens it. The callback is captured by value
    // because it outlives this function. A failed check inside act returns from act alone, and
    // control comes back here.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<ValueDialogBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        act(*box);
        // Whatever the act left open is cancelled, so a failing test cannot hang.
        if (box->isVisible())
            box->reject();
    });
}

// Selecting first makes the keys replace the old text, so "120" becomes "999" and not "120999".
// Key events are sent, rather than setText, so the field reacts as it does to typing.
void Type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The bytes the file would be written as. Comparing two of these strings covers everything that is
// saved, not just the field a test edited.
std::string Saved(C3do& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

// Depth first, a node before its children. Null children are accepted, and nodes deeper than 32
// levels are not looked at, so the recursion ends even if the links form a cycle.
NodePolygon* FindPolygon(Node* node, int depth = 0) {
    if (!node || depth > 32)
        return nullptr;
    if (auto* polygon = dynamic_cast<NodePolygon*>(node))
        return polygon;
    for (Node* child : node->m_Children)
        if (NodePolygon* found = FindPolygon(child, depth + 1))
            return found;
    return nullptr;
}

// The first node below `from` with a dialog of labelled numbers, opening items on the way.
TreeItem FindEditableNode(ITreePanel& panel, TreeItem from, int depth = 0) {
    // The depth test sits in the loop condition: a call at depth 24 looks at no item and falls
    // through to kNoItem.
    for (TreeItem i = panel.GetChildItem(from); i && depth < 24; i = panel.GetNextSiblingItem(i)) {
        // Skipping the item here also skips everything beneath it, as the recursion is further
        // down.
        if (panel.GetItemText(i) == "Node Repository")
            continue;
        // The dialog is made only to learn its type and is never run. Items whose object is not a
        // Node fail the outer cast and are just searched further.
        if (auto* node = dynamic_cast<Node*>(panel.GetItemObject(i)))
            if (dynamic_cast<CNodeFieldsDialog*>(MakeNodeDialog(*node, nullptr).get()))
                return i;
        // Expand before recursing: the child items may not exist until the item has been opened.
        TreeItemExpanding(panel, i);
        if (TreeItem found = FindEditableNode(panel, i, depth + 1))
            return found;
    }
    return kNoItem;
}

// The tests type values that differ from these, 999 or 130 against 120 and 2 against 1, so a write
// that should not happen shows up.
TrackSection SampleSection() {
    TrackSection s;
    s.m_Length = 120;
    s.m_Type = 1;
    return s;
}

} // namespace

// QtTest runs each private slot as a test of its own, so the tests share no state and build their
// own host, documents and windows.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void CancelLeavesTheRecord();
    void BadNumberKeepsTheDialogOpenWithTheMessage();
    void OkWritesBackAsOneUndoStep();
    void CheckBoxesAndDisabledFieldsAsTheModelSays();
    void ButtonsAndListsGoThroughTheModel();
    void EditorsRunTheModelsAndPassOnTheViews();
    void TreeMenuEditIsOneUndoStepOfTheTrack();
};

void DialogsTest::CancelLeavesTheRecord() {
    RecordingHost host;
    // Declared after the host, so it is destroyed before it; keep this order.
    ScopedQtDialogs dialogs(nullptr);
    TrackSection record = SampleSection();
    OnNextDialog([](ValueDialogBox& box) {
        QCOMPARE(box.windowTitle(), QString("Track Section Editor"));
        // Field 2 is Length and field 0 is the type; the next test shows both through the record.
        Type(box.LineEdit(2), "999");
        box.reject();
    });
    // A cancelled dialog yields no edit object at all, rather than one that changes nothing.
    QVERIFY(ExploreTrackRecord(record) == nullptr);
    QCOMPARE(record.m_Length, 120);
    QCOMPARE(record.m_Type, 1);
}

void DialogsTest::BadNumberKeepsTheDialogOpenWithTheMessage() {
    RecordingHost host;
    ScopedQtDialogs dialogs(nullptr);
    TrackSection record = SampleSection();
    bool stayed = false;
    OnNextDialog([&](ValueDialogBox& box) {
        Type(box.LineEdit(2), "12x");
        // A good value beside the bad one: if OK stored fields one by one before checking them
        // all, m_Type would be 2 afterwards.
        Type(box.LineEdit(0), "2");
        // Focus is moved off the bad field on purpose, otherwise the focus check below would pass
        // without accept() having done anything.
        box.LineEdit(0)->setFocus();
        box.accept();
        stayed = box.isVisible();
        // Back on the bad field, its text selected.
        QCOMPARE(box.focusWidget(), static_cast<QWidget*>(box.LineEdit(2)));
        QCOMPARE(box.LineEdit(2)->selectedText(), QString("12x"));
        QCOMPARE(box.LineEdit(0)->text(), QString("2"));
        // Replaces the refused "12x", so the second accept() can close the dialog and let the
        // blocked call below return.
        Type(box.LineEdit(2), "130");
        box.accept();
    });
    std::unique_ptr<CEdit> edit = ExploreTrackRecord(record);
    QVERIFY(stayed);
    // One message for two OKs: the first is refused with it, the second passes silently.
    QCOMPARE(host.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(host.messages.front()),
             QString("Please enter an integer in Length."));
    QVERIFY(edit != nullptr);
    // Nothing was half-taken on the refused OK; the record changes only through the edit.
    QCOMPARE(record.m_Length, 120);
    QCOMPARE(record.m_Type, 1);
    // Applying the edit is the caller's job. Only now does Length go from 120 to 130 and the type
    // from 1 to 2.
    edit->Apply();
    QCOMPARE(record.m_Length, 130);
    QCOMPARE(record.m_Type, 2);
}

void DialogsTest::OkWritesBackAsOneUndoStep() {
    RecordingHost host;
    ScopedQtDialogs dialogs(nullptr);
    TempDir dir;
    WriteFile(dir / "n.3do", Sample3do(0));
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
    doc.OnOpenDocument(dir / "n.3do");
    UndoHistory history(doc);
    // From here edits to the document are counted on this history's stack, which the checks below
    // rely on.
    doc.SetHistory(&history);
    C3do& file = *doc.m_3do;
    const std::string before = Saved(file);
    Node& six = *file.m_Root->m_Children[0];
    QString opened;
    OnNextDialog([&](ValueDialogBox& box) {
        opened = box.LineEdit(0)->text();
        // Picks a value other than the one shown, "0" for "1" and "1" for anything else, so the OK
        // is a real change whatever the sample holds.
        Type(box.LineEdit(0), opened == "1" ? "0" : "1");
        box.accept();
    });
    QCOMPARE(EditNode(six, &doc), 1);
    QCOMPARE(history.Stack().count(), 1);
    const std::string after = Saved(file);
    QVERIFY(after != before);
    history.Stack().undo();
    QCOMPARE(Saved(file), before);
    // Undo must bring back the unmodified mark as well as the bytes.
    QCOMPARE(file.m_Modified, 0);
    // Left redone, so the file stands at "after" when the alias part begins.
    history.Stack().redo();
    QCOMPARE(Saved(file), after);

    // The Alias box typed into is one step, back to the alias the point had.
    Point3D& point = *file.m_Points[0];
    const std::string aliasBefore = point.AliasText();
    {
        // The inner scope ends the box and then its model before the stack is examined; the box
        // refers to the model, so it has to be declared second.
        CPtsEdit points(doc, point, &doc);
        ValueDialogBox box(points);
        // Five keystrokes, "gate" and a Backspace, leave "gat" and take the stack from 1 step to
        // 2, not to 6.
        QTest::keyClicks(box.AliasBox(), "gate");
        QTest::keyClick(box.AliasBox(), Qt::Key_Backspace);
    }
    QCOMPARE(QString::fromStdString(point.AliasText()), QString("gat"));
    QCOMPARE(history.Stack().count(), 2);
    QCOMPARE(history.Stack().undoText(), QString("Point Alias"));
    history.Stack().undo();
    QCOMPARE(QString::fromStdString(point.AliasText()), QString::fromStdString(aliasBefore));
    // Compared with "after" and not "before": only the alias step was undone, the node edit still
    // stands.
    QCOMPARE(Saved(file), after);
    // The history is declared after the document and so dies first; detaching it keeps the
    // document from holding a dangling pointer.
    doc.SetHistory(nullptr);
}

void DialogsTest::CheckBoxesAndDisabledFieldsAsTheModelSays() {
    RecordingHost host;
    CameraRecord values{};
    CCamEdit camera(true, values);
    ValueDialogBox cameraBox(camera);
    // Counting the disabled fields keeps the loop from passing on a form where model and widgets
    // agree simply because everything is enabled.
    int disabled = 0;
    for (int i = 0; i < camera.FieldCount(); ++i) {
        QCOMPARE(cameraBox.Field(i)->isEnabled(), camera.Enabled(i));
        // The label is carried as the widget's accessible name, which lets a field be matched to
        // the model without relying on layout.
        QCOMPARE(cameraBox.Field(i)->accessibleName(), QString::fromStdString(camera.Label(i)));
        disabled += !camera.Enabled(i);
    }
    QCOMPARE(disabled, 5);

    MemoryProfile profile;
    MemoryTreePanel panel;
    CDatDocument doc{panel};
    CProjectSettingsDialog settings(doc, profile);
    ValueDialogBox settingsBox(settings);
    QVERIFY(settingsBox.LineEdit(CProjectSettingsDialog::kOutput)->isReadOnly());
    QCheckBox* always = settingsBox.CheckBox(CProjectSettingsDialog::kAlwaysLoad);
    QCheckBox* ask = settingsBox.CheckBox(CProjectSettingsDialog::kAsk);
    QVERIFY(always && ask);
    // These are the starting values with an empty profile: one box clear, the other ticked. Only
    // the first is clicked, so the second shows that OK keeps an untouched value.
    QVERIFY(!always->isChecked());
    QVERIFY(ask->isChecked());
    always->click();
    // The box was never run with exec(), yet accept() still validates, writes to the model and
    // sets the result.
    settingsBox.accept();
    QCOMPARE(settingsBox.result(), int(QDialog::Accepted));
    QVERIFY(settings.m_AlwaysLoad);
    QVERIFY(settings.m_Ask);
}

void DialogsTest::ButtonsAndListsGoThroughTheModel() {
    RecordingHost host;
    AltitudeSection altitude{};
    CAlltitudeEditor editor(altitude);
    ValueDialogBox box(editor);
    QVERIFY(box.LineEdit(CAlltitudeEditor::kNextStart)->isReadOnly());
    // Shown as read-only, and every number field wide enough for a full value with its sign.
    const QPalette shown = box.LineEdit(CAlltitudeEditor::kNextStart)->palette();
    // Read-only is shown by giving the field the window's background colour; an editable field
    // must keep a different one.
    QCOMPARE(shown.color(QPalette::Base), shown.color(QPalette::Window));
    QVERIFY(box.LineEdit(0)->palette().color(QPalette::Base) !=
            box.LineEdit(0)->palette().color(QPalette::Window));
    // The longest text a signed 32-bit number can have, 11 characters with the sign.
    QVERIFY(box.LineEdit(0)->minimumWidth() >=
            box.LineEdit(0)->fontMetrics().horizontalAdvance("-2147483648"));
    // Typing Delta 1 marks Delta 4 stale and the read-only sum follows at once; OK is refused
    // until "Calculate" has been pressed.
    Type(box.LineEdit(CAlltitudeEditor::kDelta1), "30");
    // Checked before any OK, so the model has already taken the typed 30 and the box has refreshed
    // the dependent field.
    QCOMPARE(box.LineEdit(CAlltitudeEditor::kNextStart)->text(),
             QString::number(editor.NextStart()));
    box.accept();
    QVERIFY(box.result() != QDialog::Accepted);
    QCOMPARE(QString::fromStdString(host.messages.back()), QString(CAlltitudeEditor::kDelta4Stale));
    // The button goes to the model, which works out Delta 4; the field must then show the model's
    // text, and the same OK that was refused goes through.
    box.Button(CAlltitudeEditor::kCalculate4)->click();
    QCOMPARE(box.LineEdit(CAlltitudeEditor::kDelta4)->text(),
             QString::fromStdString(editor.Text(CAlltitudeEditor::kDelta4)));
    box.accept();
    QCOMPARE(box.result(), int(QDialog::Accepted));

    // The polygon editor's vertex list and its commands are the model's.
    TempDir dir;
    WriteFile(dir / "n.3do", Sample3do(0));
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
    doc.OnOpenDocument(dir / "n.3do");
    NodePolygon* polygon = FindPolygon(doc.m_3do->m_Root);
    // Moving the first vertex down needs a second row to move to.
    QVERIFY(polygon && polygon->m_VertexCount >= 2);
    CPolygonEditor model(*polygon, &doc);
    PolygonEditorWindow window(model);
    QListWidget* vertices = window.ListOf(CPolygonEditor::List::Vertices);
    QCOMPARE(vertices->count(), int(model.Lines(CPolygonEditor::List::Vertices).size()));
    QCOMPARE(window.Textures()->count(), int(model.TextureNames().size()));
    const QString first = vertices->item(0)->text();
    vertices->setCurrentRow(0);
    // The button is found by its accessible name, so renaming that text makes the loop click
    // nothing and the checks below fail.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->accessibleName() == "Vertices: Down")
            b->click();
    QCOMPARE(vertices->item(1)->text(), first);
    // The selection travels with the moved vertex, so pressing Down again would move the same one.
    QCOMPARE(vertices->currentRow(), 1);
    // Takes the move back, so the texture part starts from the polygons as loaded.
    QVERIFY(doc.Undo());

    // Choosing another texture names it in the selector above, at once; the offset follows.
    NodePolygon* textured = nullptr;
    // A std::function because the lambda calls itself. It stops at the first polygon that has a
    // selection node; the one FindPolygon returned need not have one.
    std::function<void(Node*, int)> findTextured = [&](Node* node, int depth) {
        if (!node || textured || depth > 32)
            return;
        auto* p = dynamic_cast<NodePolygon*>(node);
        if (p && p->FindSelectionNode())
            textured = p;
        for (Node* child : node->m_Children)
            findTextured(child, depth + 1);
    };
    findTextured(doc.m_3do->m_Root, 0);
    QVERIFY(textured);
    CPolygonEditor texModel(*textured, &doc);
    PolygonEditorWindow texWindow(texModel);
    QComboBox* textures = texWindow.Textures();
    QVERIFY(textures->isEnabled() && textures->count() >= 2);
    QCOMPARE(textures->currentIndex(), texModel.TextureIndex());
    // Any index but the current one: 1 if the first is chosen, else 0. This is why at least two
    // textures are required.
    const int other = textures->currentIndex() == 0 ? 1 : 0;
    textures->setCurrentIndex(other);
    // Setting the index from code does not emit activated, which QComboBox sends only for a user's
    // choice, so the test sends it itself.
    emit textures->activated(other);
    QCOMPARE(texModel.TextureIndex(), other);
    QCOMPARE(texWindow.LineEdit(CPolygonEditor::kTexture)->text(),
             QString::fromStdString(texModel.m_TextureText));
    QCOMPARE(QString::fromStdString(doc.NextUndo()->Text()), QString("Change Texture"));
    QVERIFY(doc.Undo());
}

void DialogsTest::EditorsRunTheModelsAndPassOnTheViews() {
    RecordingHost host;
    // Set up before the dialogs, so that the dialogs are installed over these editors and have
    // something to pass ShowImage on to.
    ScopedEditors views;
    int previews = 0;
    views.showImage = [&](CMip&) { ++previews; };
    ScopedQtDialogs dialogs(nullptr);
    // Fetched only after the dialogs are in place, since the checks need the editors the host
    // holds at that point.
    IEditors& editors = *Host().editors;
    std::int32_t s = 1, t = 2;
    OnNextDialog([](ValueDialogBox& box) {
        QCOMPARE(box.windowTitle(), QString("Handle Editor"));
        // Field 1 is the second handle value: t goes from 2 to 7 through the reference.
        Type(box.LineEdit(1), "7");
        box.accept();
    });
    QVERIFY(editors.EditHandle(s, t));
    QCOMPARE(t, 7);
    CMip image;
    editors.ShowImage(image);
    QCOMPARE(previews, 1);
    // Queued by hand because OnNextDialog accepts only a ValueDialogBox.
    QTimer::singleShot(0, [] {
        auto* list = qobject_cast<ListChoiceDialog*>(QApplication::activeModalWidget());
        QVERIFY(list);
        // Sorted by text: the first line is the smallest.
        list->List()->setCurrentRow(0);
        list->accept();
    });
    // Given as b, a but listed as a, b, so row 0 is "a" and the answer is its code 1, not its
    // position in the input. The -1 stands for no choice.
    std::optional<std::int32_t> code = editors.ChooseFromList({{2, "b"}, {1, "a"}});
    QCOMPARE(code.value_or(-1), 1);
}

void DialogsTest::TreeMenuEditIsOneUndoStepOfTheTrack() {
    QTemporaryDir dir;
    DemoOptions options;
    QVERIFY(MakeDemoTrack(dir.path().toStdString(), options, nullptr));
    // Settings go to a file in the temporary directory, so the run neither reads nor changes the
    // user's own.
    QSettings settings(dir.filePath("settings.ini"), QSettings::IniFormat);
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
#ifdef STRADEL_HAVE_VIEWS
    RegisterViewDocumentTypes(window); // its editors go over the dialogs', as the editor's are
#endif
    RecordingHost host;
    host.readTrackTree = false;
    QVERIFY(window.OpenDocumentFile(dir.filePath("demo.dat")));
    auto* track = dynamic_cast<TrackDocument*>(window.ActiveDocument());
    QVERIFY(track);
    QtTreePanel& panel = track->Context().Panel();
    TreeItem item = FindEditableNode(panel, panel.GetRootItem());
    QVERIFY(item);
    // The cast cannot fail here: FindEditableNode returns only items whose object is a Node.
    auto* node = dynamic_cast<Node*>(panel.GetItemObject(item));
    C3do* file = node->GetTop()->GetFile();
    QVERIFY(file);
    const std::string before = Saved(*file);
    window.TreeWidget()->setCurrentIndex(panel.IndexOf(item));

    QStringList texts;
    // The menu blocks like a dialog, so its callback is queued before the signal that opens it.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* edit = nullptr;
        for (QAction* a : menu->actions()) {
            texts << a->text();
            if (a->text() == "Edit")
                edit = a;
        }
        QVERIFY(edit);
        // Queued from inside the menu's callback. Queued any earlier, it would fire while the menu
        // was up and find no value dialog.
        OnNextDialog([](ValueDialogBox& box) {
            for (int i = 0; i < int(box.Texts().size()); ++i)
                if (QLineEdit* field = box.LineEdit(i); field && !field->isReadOnly()) {
                    Type(field, QString::number(field->text().toInt() + 1));
                    break;
                }
            box.accept();
        });
        edit->trigger();
        // Closing the menu ends its loop and lets the emit below return.
        menu->close();
    });
    // Returns only once the menu and the dialog are finished, so texts is filled when the loop
    // below reads it.
    emit window.TreeWidget()->customContextMenuRequested(QPoint(2, 2));
    for (const char* text : {"Explore", "Edit", "Replace Node", "Remove Node", "Insert Point",
                             "Insert Plane", "Insert String", "Insert Child Node"})
        QVERIFY2(texts.contains(text), text);
    QCOMPARE(host.messages.size(), std::size_t(0));
    // The change made inside a member file is one step on the track's own stack, and undoing it
    // there restores that file's bytes.
    QCOMPARE(track->UndoStack().count(), 1);
    QVERIFY(Saved(*file) != before);
    track->UndoStack().undo();
    QCOMPARE(Saved(*file), before);

    // Whatever went over them, the table editors are still the dialogs.
    std::int32_t stringOffset = 0, treeOffset = 0;
    OnNextDialog([](ValueDialogBox& box) {
        QCOMPARE(box.windowTitle(), QString("Handle Editor"));
        box.accept();
    });
    // True means OK was pressed, not that a value changed: nothing is typed here.
    QVERIFY(Host().editors->EditHandle(stringOffset, treeOffset));
}

QTEST_MAIN(DialogsTest)
#include "DialogsTests.moc"
