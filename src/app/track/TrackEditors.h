#pragma once

#include "foundations/Host.h"

class QWidget;

// The editors an explored object opens, as far as the track windows provide them. The record
// editors (sections, walls, altitudes, cameras), the image preview and the 3DO window belong
// to other windows: they go to the editors installed before these, when there are any.
class TrackEditors : public IEditors {
public:
    explicit TrackEditors(QWidget* owner) : m_Owner(owner) {}
    void SetNext(IEditors* next) { m_Next = next; }

    bool EditCamera(CameraRecord& values, bool carCamera) override;
    bool EditTrackRecord(Observer& record) override;
    std::optional<std::string> EditImageName(const std::string& current) override;
    void ShowImage(CMip& image) override;
    void Open3doView(C3do& file) override;

private:
    QWidget* m_Owner;
    IEditors* m_Next = nullptr;
};
