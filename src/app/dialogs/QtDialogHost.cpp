/*
 * Opens the core's dialogs as modal Qt windows and connects them to the host services for the life
 * of a scope object. Edits of single records go to the Run...Dialog functions, while the list
 * choice opens its own window here. Requests to show an image or a 3do file are handed to the
 * editors that were installed before.
 */
#include "dialogs/QtDialogHost.h"

#include "dialogs/ListChoiceDialog.h"
#include "dialogs/PolygonEditorWindow.h"
#include "dialogs/ValueDialogBox.h"
#include "documents/RecordDialogs.h"
#include "documents/SmallDialogs.h"

#include <QColorDialog>

bool QtDialogHost::Run(CValueDialog& dialog) {
    ValueDialogBox window(dialog, m_Owner);
    return window.exec() == QDialog::Accepted;
}

std::optional<DialogColour> QtDialogHost::ChooseColour(DialogColour initial) {
    QColor chosen = QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue),
                                           m_Owner, "Select Colour");
    if (!chosen.isValid())
        return std::nullopt;
    return DialogColour{chosen.red(), chosen.green(), chosen.blue()};
}

bool QtDialogHost::RunPolygonEditor(CPolygonEditor& editor) {
    PolygonEditorWindow window(editor, m_Owner);
    return window.exec() == QDialog::Accepted;
}

bool QtEditors::EditCamera(CameraRecord& values, bool carCamera) {
    return RunCameraDialog(values, carCamera);
}

bool QtEditors::EditTrackRecord(Observer& record) {
    return RunTrackRecordDialog(record);
}

std::optional<std::string> QtEditors::EditImageName(const std::string& current) {
    return RunImageNameDialog(current);
}

// Passed down the chain; with no earlier editors installed, the request is dropped without a
// message.
void QtEditors::ShowImage(CMip& image) {
    if (m_Next)
        m_Next->ShowImage(image);
}

void QtEditors::Open3doView(C3do& file) {
    if (m_Next)
        m_Next->Open3doView(file);
}

bool QtEditors::EditPlane(std::array<double, 4>& values) {
    return RunPlaneDialog(values);
}

bool QtEditors::EditHandle(std::int32_t& stringOffset, std::int32_t& treeOffset) {
    return RunHandleDialog(stringOffset, treeOffset);
}

bool QtEditors::EditValue(std::int32_t& value) {
    return RunDataDialog(value);
}

// Nothing comes back both on Cancel and when the list was empty.
std::optional<std::int32_t> QtEditors::ChooseFromList(const std::vector<ListChoice>& lines) {
    ListChoiceDialog dialog(lines, m_Owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

// Remembers the installed services before replacing them. The old editors are also set as the next
// in the chain, so they must outlive this object.
ScopedQtDialogs::ScopedQtDialogs(QWidget* owner) : m_Dialogs(owner), m_Editors(owner) {
    HostServices& host = Host();
    m_PreviousDialogs = host.valueDialogs;
    m_PreviousEditors = host.editors;
    m_Editors.SetNext(host.editors);
    host.valueDialogs = &m_Dialogs;
    host.editors = &m_Editors;
}

ScopedQtDialogs::~ScopedQtDialogs() {
    HostServices& host = Host();
    // Puts the earlier service back only if ours is still installed, so one set by somebody else
    // in the meantime is not overwritten. The editors are checked separately for the same reason.
    if (host.valueDialogs == &m_Dialogs)
        host.valueDialogs = m_PreviousDialogs;
    if (host.editors == &m_Editors)
        host.editors = m_PreviousEditors;
}
