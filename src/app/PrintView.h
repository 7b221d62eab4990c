#pragma once

// Print and Print Preview of a view that is not the track's plan: what the view shows, scaled
// to the printer's page.

#include <functional>

class DocumentView;
class QImage;
class QPainter;
class QPrinter;
class QRect;

// Paints the view's content into `page` (device pixels of the printer).
using PagePainter = std::function<void(QPainter& painter, const QRect& page)>;

// Adds "Print..." (the print dialog, on the frame's printer) and "Print Preview" to the view's
// commands; `print` prints the view on the printer it is given.
void AddPrintCommands(DocumentView& view, std::function<bool(QPrinter&)> print);
// Prints one page on `printer`; false when the printer cannot be painted on.
bool PrintPage(QPrinter& printer, const PagePainter& paint);
// An image as large as fits the page, its proportions kept.
void PaintImageOnPage(QPainter& painter, const QRect& page, const QImage& image);
