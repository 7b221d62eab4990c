#pragma once

#include "images/MipList.h"
#include "images/MipPreview.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

class BMP;
class IMemberLookup;
class QListWidget;

// The picture of a decoded image, upright, as `stradel image` writes it; null when empty.
QImage ImageOf(const BMP& image);

// The picture of the preview: the whole image stretched over its zoomed size, on the window
// colour.
class ImagePicture : public QWidget {
    Q_OBJECT
public:
    ImagePicture(QImage image, const CMipPreview* zoom, QWidget* parent = nullptr);
    void SetImage(QImage image) {
        m_Image = std::move(image);
        update();
    }
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_Image;
    const CMipPreview* m_Zoom; // null: unscaled at the top-left (the mip list)
};

// "Mip Preview": one image with "+" and "-".
class MipPreviewDialog : public QDialog {
    Q_OBJECT
public:
    MipPreviewDialog(const BMP& image, QWidget* parent = nullptr);
    CMipPreview& Model() { return m_Model; }
    ImagePicture& Picture() const { return *m_Picture; }
    void ZoomIn();
    void ZoomOut();

private:
    void Relayout();
    CMipPreview m_Model;
    ImagePicture* m_Picture;
};

// "Mip List": the archive's mips and the selected one's image.
class MipListDialog : public QDialog {
    Q_OBJECT
public:
    MipListDialog(IMemberLookup* archive, QWidget* parent = nullptr);
    CMipList& Model() { return m_Model; }
    QListWidget& List() const { return *m_List; }
    ImagePicture& Picture() const { return *m_Picture; }

private:
    CMipList m_Model;
    QListWidget* m_List;
    ImagePicture* m_Picture;
};
