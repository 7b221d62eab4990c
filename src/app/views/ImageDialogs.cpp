/*
 * Turns decoded images into Qt pictures and shows them in two dialogs, one that zooms a single
 * image and one that lists an archive's mips. ImageOf does the conversion and ImagePicture the
 * painting, scaled if it was given a zoom model and unscaled if not. The dialogs change their
 * model first and then refresh the picture from it.
 */
#include "views/ImageDialogs.h"

#include "images/Bmp.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QImage ImageOf(const BMP& image) {
    if (image.IsEmpty() || image.Width() <= 0 || image.Height() <= 0)
        return {};
    const std::vector<std::uint8_t> rgb = image.TopDownRgb();
    const int w = image.Width(), h = image.Height();
    // Widened before multiplying so that large sizes don't overflow int. An image of 4 x 2 needs 4
    // * 2 * 3 = 24 bytes; a shorter buffer gives a null image, as QImage would read past its end.
    if (rgb.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3)
        return {};
    // The row length is given because the rows are packed: at width 5 it is 15 bytes, where QImage
    // would otherwise assume rows padded to 16. QImage only wraps the buffer, so copy() is needed
    // before rgb is destroyed on return.
    return QImage(rgb.data(), w, h, 3 * w, QImage::Format_RGB888).copy();
}

// The zoom model is not owned and is read at every paint, so it must live as long as the widget is
// painted.
ImagePicture::ImagePicture(QImage image, const CMipPreview* zoom, QWidget* parent)
    : QWidget(parent), m_Image(std::move(image)), m_Zoom(zoom) {
    setAccessibleName(zoom ? "Image preview" : "Mip preview");
}

void ImagePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // A null image leaves just the background, which is how a cleared selection looks.
    if (m_Image.isNull())
        return;
    if (!m_Zoom) {
        painter.drawImage(QPoint(0, 0), m_Image);
        return;
    }
    // The size is asked for on each paint, so a zoom step needs no new image, only a repaint.
    const CMipPreview::Size shown = m_Zoom->Shown();
    painter.drawImage(QRect(0, 0, shown.width, shown.height), m_Image);
}

QImage ImagePicture::Render() {
    return grab().toImage();
}

MipPreviewDialog::MipPreviewDialog(const BMP& image, QWidget* parent)
    : QDialog(parent), m_Model(image.Width(), image.Height()) {
    setWindowTitle("Mip Preview");
    m_Picture = new ImagePicture(ImageOf(image), &m_Model);
    auto* scroll = new QScrollArea;
    // The scroll area takes ownership of the picture. It does not resize its widget by default, so
    // the size set in Relayout decides how far it scrolls.
    scroll->setWidget(m_Picture);
    scroll->setAccessibleName("Image preview area");
    auto* plus = new QPushButton("+");
    auto* minus = new QPushButton("-");
    plus->setAccessibleName("Zoom in");
    minus->setAccessibleName("Zoom out");
    auto* ok = new QPushButton("OK");
    connect(plus, &QPushButton::clicked, this, &MipPreviewDialog::ZoomIn);
    connect(minus, &QPushButton::clicked, this, &MipPreviewDialog::ZoomOut);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(plus);
    buttons->addWidget(minus);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(buttons);
    // The picture has no size hint of its own, so it needs its first size from the model here.
    Relayout();
    resize(420, 420);
}

void MipPreviewDialog::Relayout() {
    const CMipPreview::Size shown = m_Model.Shown();
    // Kept at 1 x 1 or more so that an empty image still leaves a valid widget size.
    m_Picture->resize(std::max(shown.width, 1), std::max(shown.height, 1));
    // Asks for a repaint even when the clamped size has not changed.
    m_Picture->update();
}

void MipPreviewDialog::ZoomIn() {
    m_Model.ZoomIn();
    Relayout();
}

void MipPreviewDialog::ZoomOut() {
    m_Model.ZoomOut();
    Relayout();
}

// The model supplies the names in list order, so a row number in the widget is also the index
// given to Select.
MipListDialog::MipListDialog(IMemberLookup* archive, QWidget* parent)
    : QDialog(parent), m_Model(archive) {
    setWindowTitle("Mip List");
    m_List = new QListWidget;
    m_List->setAccessibleName(CMipList::kListLabel);
    for (const std::string& name : m_Model.Names())
        m_List->addItem(QString::fromStdString(name));
    m_Picture = new ImagePicture(QImage(), nullptr);
    m_Picture->setMinimumSize(256, 256);
    // The row is -1 when nothing is current. A missing preview sets a null image, so the picture
    // of the previous row does not linger.
    connect(m_List, &QListWidget::currentRowChanged, this, [this](int row) {
        m_Model.Select(row);
        const BMP* image = m_Model.SelectedPreview();
        m_Picture->SetImage(image ? ImageOf(*image) : QImage());
    });
    auto* label = new QLabel(CMipList::kListLabel);
    label->setBuddy(m_List);
    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(m_List);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addLayout(left);
    row->addWidget(m_Picture, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok);
    resize(560, 360);
}
