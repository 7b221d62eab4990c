/*
 * Ties a view's two print commands to Qt's print dialog and preview dialog, and supplies helpers
 * for the callback that does the drawing. Both commands end in the same `print` function, so paper
 * and preview come from one routine. PrintPage opens and closes the painter around a page's
 * drawing, and PaintImageOnPage fits an image to the rectangle it is given.
 */
#include "PrintView.h"

#include "DocumentFrame.h"

#include "documents/Commands.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
// The frame's printer keeps the choices of "Print Setup..."; a view outside a frame (a test)
// gets one of its own.
QPrinter& PrinterFor(DocumentView& view) {
    if (auto* frame = dynamic_cast<IDocumentFrame*>(view.window()))
        return frame->Printer();
    static QPrinter own;
    return own;
}
} // namespace

bool PrintPage(QPrinter& printer, const PagePainter& paint) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    paint(painter, painter.viewport());
    return painter.end();
}

void PaintImageOnPage(QPainter& painter, const QRect& page, const QImage& image) {
    if (image.isNull() || page.isEmpty())
        return;
    // The tighter side decides the scale: a 200x100 image on a 1000x1000 page becomes 1000x500,
    // set at the page's top left corner.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(page.topLeft(), size), image);
}

void AddPrintCommands(DocumentView& view, std::function<bool(QPrinter&)> print) {
    view.Commands().Add(cmd::Print, [&view, print] {
        QPrinter& printer = PrinterFor(view);
        QPrintDialog dialog(&printer, &view);
        if (dialog.exec() == QDialog::Accepted)
            print(printer);
    });
    view.Commands().Add(cmd::PrintPreview, [&view, print] {
        QPrintPreviewDialog dialog(&PrinterFor(view), &view);
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &view,
                         [print](QPrinter* printer) { print(*printer); });
        dialog.exec();
    });
}
