#pragma once

#include "foundations/Host.h"
#include "foundations/ValueDialogs.h"

#include <QPointer>
#include <QWidget>

// The core's modal dialogs on Qt: every value dialog in a ValueDialogBox, the polygon editor
// in its window, the colour chooser as the platform's.
class QtDialogHost : public IValueDialogs {
public:
    explicit QtDialogHost(QWidget* owner) : m_Owner(owner) {}
    bool Run(CValueDialog& dialog) override;
    std::optional<DialogColour> ChooseColour(DialogColour initial) override;
    bool RunPolygonEditor(CPolygonEditor& editor) override;

private:
    QPointer<QWidget> m_Owner;
};

// The windows an explored object opens: the record, camera, table and name editors through
// the core's dialog models, and the "Add New Node..." list. The image preview and the 3DO
// window are another's: they go to `next` (nothing opens without one).
class QtEditors : public IEditors {
public:
    explicit QtEditors(QWidget* owner) : m_Owner(owner) {}
    void SetNext(IEditors* next) { m_Next = next == this ? nullptr : next; }

    bool EditCamera(CameraRecord& values, bool carCamera) override;
    bool EditTrackRecord(Observer& record) override;
    std::optional<std::string> EditImageName(const std::string& current) override;
    void ShowImage(CMip& image) override;
    void Open3doView(C3do& file) override;
    bool EditPlane(std::array<double, 4>& values) override;
    bool EditHandle(std::int32_t& stringOffset, std::int32_t& treeOffset) override;
    bool EditValue(std::int32_t& value) override;
    std::optional<std::int32_t> ChooseFromList(const std::vector<ListChoice>& lines) override;

private:
    QPointer<QWidget> m_Owner;
    IEditors* m_Next = nullptr;
};

// Installs both for its lifetime, keeping the editors installed before as the next ones;
// puts back only what is still its own.
class ScopedQtDialogs {
public:
    explicit ScopedQtDialogs(QWidget* owner);
    ~ScopedQtDialogs();
    ScopedQtDialogs(const ScopedQtDialogs&) = delete;
    ScopedQtDialogs& operator=(const ScopedQtDialogs&) = delete;

private:
    QtDialogHost m_Dialogs;
    QtEditors m_Editors;
    IValueDialogs* m_PreviousDialogs = nullptr;
    IEditors* m_PreviousEditors = nullptr;
};
