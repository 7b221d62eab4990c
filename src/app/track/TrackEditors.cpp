/*
 * Passes requests for editors on to the next IEditors in line. With none set, the record edits
 * answer false, the image and 3DO requests do nothing, and an image name is asked for in a plain
 * text box.
 */
#include "TrackEditors.h"

#include <QInputDialog>

bool TrackEditors::EditCamera(CameraRecord& values, bool carCamera) {
    return m_Next && m_Next->EditCamera(values, carCamera);
}

bool TrackEditors::EditTrackRecord(Observer& record) {
    return m_Next && m_Next->EditTrackRecord(record);
}

std::optional<std::string> TrackEditors::EditImageName(const std::string& current) {
    if (m_Next)
        return m_Next->EditImageName(current);
    bool ok = false;
    QString name = QInputDialog::getText(m_Owner, "Select File...", "File:", QLineEdit::Normal,
                                         QString::fromStdString(current), &ok);
    // Cancel gives no value, while an empty text confirmed with OK comes back as an empty name.
    if (!ok)
        return std::nullopt;
    return name.toStdString();
}

void TrackEditors::ShowImage(CMip& image) {
    if (m_Next)
        m_Next->ShowImage(image);
}

void TrackEditors::Open3doView(C3do& file) {
    if (m_Next)
        m_Next->Open3doView(file);
}
