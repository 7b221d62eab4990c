/*
 * Draws the tree's icons in code instead of loading image files. A table gives each image index a
 * shape and a base colour, one drawing routine turns such a pair into strokes on a 16 x 15 grid,
 * and a maker runs it at three sizes to fill one icon. The whole icon set is built on the first
 * request and kept, so later lookups only index an array. Since pixmaps are involved, that first
 * request must come after the GUI application object exists.
 */
#include "TreeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

namespace {

// Several indices can share one shape and differ by colour alone, as the gears do. A new shape
// needs a case in DrawGlyph, which has no default and would draw nothing for it.
enum class Shape { Cube, Dot, Folder, Blank, Page, Camera, Card, Picture, Triangle, Square,
                   Sprite, Note, Straight, Curve, CurveBack, Cross, Gear, Line, Wave, Flag };

// The colour is a base: DrawGlyph derives the darker outline and lighter fills from it.
struct Glyph {
    Shape shape;
    QColor colour;
};

// By image index; the uses are those of the tree's items.
const std::array<Glyph, kTreeImageCount>& Glyphs() {
    // Position is the image index, so entries can't be reordered or removed without changing the
    // icons of others. Blank entries hold the place of indices that show nothing: index 3 gives a
    // transparent icon, not a null one. Leaving out an entry at the end would still compile and
    // yield a Cube with an invalid colour.
    static const std::array<Glyph, kTreeImageCount> glyphs = {{
        {Shape::Cube, QColor(40, 110, 200)},      // 3DO files
        {Shape::Dot, QColor(90, 90, 90)},         // values, sections
        {Shape::Folder, QColor(200, 150, 40)},    // node groups
        {Shape::Blank, QColor(0, 0, 0)},
        {Shape::Page, QColor(110, 110, 110)},     // documents, files
        {Shape::Camera, QColor(60, 60, 60)},
        {Shape::Card, QColor(120, 80, 160)},      // records
        {Shape::Picture, QColor(30, 150, 90)},    // mip
        {Shape::Triangle, QColor(200, 60, 60)},   // flat polygon
        {Shape::Square, QColor(20, 20, 180)},     // point
        {Shape::Blank, QColor(0, 0, 0)},
        {Shape::Sprite, QColor(220, 120, 0)},     // srb
        {Shape::Picture, QColor(160, 60, 140)},   // pbf, pcx
        {Shape::Note, QColor(40, 130, 130)},      // sound
        {Shape::Flag, QColor(20, 120, 20)},       // trk
        {Shape::Blank, QColor(0, 0, 0)},
        {Shape::Curve, QColor(30, 90, 190)},      // curve, curvature >= 0
        {Shape::Straight, QColor(60, 60, 60)},    // straight
        {Shape::CurveBack, QColor(190, 70, 30)},  // curve, negative curvature
        {Shape::Cross, QColor(200, 0, 0)},        // load failed
        {Shape::Card, QColor(150, 130, 60)},      // ini
        {Shape::Gear, QColor(90, 90, 140)},       // setup
        {Shape::Wave, QColor(0, 140, 200)},       // ai line
        {Shape::Gear, QColor(60, 60, 60)},        // gears
        {Shape::Dot, QColor(20, 20, 20)},         // tyres
        {Shape::Square, QColor(200, 160, 0)},     // fuel
        {Shape::Square, QColor(200, 0, 0)},       // brakes
        {Shape::Gear, QColor(0, 110, 60)},        // steering
        {Shape::Triangle, QColor(40, 160, 60)},   // textured polygon
        {Shape::Line, QColor(60, 60, 60)},        // line
    }};
    return glyphs;
}

// Draws in a 16 x 15 box; the painter is scaled for larger pixmaps.
void DrawGlyph(QPainter& p, const Glyph& g) {
    // The pen and brush set here are the defaults for the cases below; a case that needs others
    // replaces them, and no case has to put them back because each pixmap gets a fresh painter.
    p.setRenderHint(QPainter::Antialiasing);
    // The width is in grid units, so the outline grows with the painter's scale: 1 pixel at factor
    // 1, 3 pixels at factor 3.
    QPen pen(g.colour.darker(150), 1.0);
    p.setPen(pen);
    p.setBrush(g.colour.lighter(130));
    switch (g.shape) {
    case Shape::Blank:
        break;
    case Shape::Cube: {
        // Three faces share their edges, and three tones of one colour give the depth: the front
        // at 130, the top at 160, the side in the plain colour.
        QPolygonF front({{2, 5}, {10, 5}, {10, 13}, {2, 13}});
        QPolygonF top({{2, 5}, {6, 1.5}, {14, 1.5}, {10, 5}});
        QPolygonF side({{10, 5}, {14, 1.5}, {14, 9.5}, {10, 13}});
        p.drawPolygon(front);
        p.setBrush(g.colour.lighter(160));
        p.drawPolygon(top);
        p.setBrush(g.colour);
        p.drawPolygon(side);
        break;
    }
    case Shape::Dot:
        // 4.5 + 7 / 2 = 8 and 4 + 7 / 2 = 7.5, the centre of the 16 x 15 box.
        p.drawEllipse(QRectF(4.5, 4, 7, 7));
        break;
    case Shape::Folder:
        p.drawPolygon(QPolygonF({{1.5, 3}, {6, 3}, {7.5, 5}, {14.5, 5}, {14.5, 13}, {1.5, 13}}));
        break;
    case Shape::Page:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(5, 9), QPointF(11, 9));
        p.drawLine(QPointF(5, 12), QPointF(9, 12));
        break;
    case Shape::Camera:
        p.drawRoundedRect(QRectF(1.5, 4.5, 10, 8), 1.5, 1.5);
        p.drawPolygon(QPolygonF({{11.5, 7}, {14.5, 5}, {14.5, 12}, {11.5, 10}}));
        break;
    case Shape::Card:
        // Coordinates ending in .5 keep the outline sharp at factor 1: a pen 1 wide centred on x =
        // 1.5 covers just the pixel column from 1 to 2, where x = 2 would smear it over two.
        p.drawRect(QRectF(1.5, 2.5, 13, 10));
        p.drawLine(QPointF(4, 6), QPointF(12, 6));
        p.drawLine(QPointF(4, 9), QPointF(10, 9));
        break;
    case Shape::Picture:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 12));
        // White was for the frame only; the shapes inside go back to the glyph's colour.
        p.setBrush(g.colour);
        p.drawPolygon(QPolygonF({{2.5, 12.5}, {7, 6}, {10, 10}, {12, 8}, {13.5, 12.5}}));
        p.drawEllipse(QRectF(10, 3, 3, 3));
        break;
    case Shape::Triangle:
        p.drawPolygon(QPolygonF({{8, 1.5}, {14.5, 13.5}, {1.5, 13.5}}));
        break;
    case Shape::Square:
        p.drawRect(QRectF(4.5, 4, 7, 7));
        break;
    case Shape::Sprite:
        p.drawPolygon(QPolygonF({{8, 1}, {10, 6}, {15, 7}, {10.5, 9.5}, {12, 14}, {8, 11},
                                 {4, 14}, {5.5, 9.5}, {1, 7}, {6, 6}}));
        break;
    case Shape::Note:
        p.drawEllipse(QRectF(2, 9.5, 5, 4));
        p.drawEllipse(QRectF(9, 8, 5, 4));
        // The stems start at the right edge of the ellipses at half their height: 2 + 5 = 7 and
        // 9.5 + 2 = 11.5 for the left one, 9 + 5 = 14 and 8 + 2 = 10 for the right one.
        p.drawLine(QPointF(7, 11.5), QPointF(7, 2));
        p.drawLine(QPointF(14, 10), QPointF(14, 1));
        p.drawLine(QPointF(7, 2), QPointF(14, 1));
        break;
    case Shape::Straight:
        p.drawRect(QRectF(5, 1, 6, 13));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 12.5));
        break;
    case Shape::Curve:
    case Shape::CurveBack: {
        QPainterPath path;
        bool back = g.shape == Shape::CurveBack;
        // Both curves start at the bottom and run upwards first. The plain one goes from (3, 14)
        // to (14, 2) and bends right, the other from (13, 14) to (2, 2) and bends left; the
        // control point sits in the corner between.
        path.moveTo(back ? 13 : 3, 14);
        path.quadTo(back ? 13 : 3, 2, back ? 2 : 14, 2);
        // drawPath also fills an open path, as if its ends were joined, so without this the arc
        // would become a solid patch.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(g.colour, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        break;
    }
    case Shape::Cross:
        p.setPen(QPen(g.colour, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 2.5), QPointF(13, 12.5));
        p.drawLine(QPointF(13, 2.5), QPointF(3, 12.5));
        break;
    case Shape::Gear:
        p.setPen(QPen(g.colour, 2.0));
        // Four lines through the centre, at 0, 45, 90 and 135 degrees, make eight teeth.
        for (int i = 0; i < 4; ++i) {
            // Saving and restoring keeps each turn from adding to the last, and brings back the
            // scale that MakeIcon set.
            p.save();
            p.translate(8, 7.5);
            p.rotate(45.0 * i);
            p.drawLine(QPointF(-6.5, 0), QPointF(6.5, 0));
            p.restore();
        }
        p.setPen(QPen(g.colour.darker(150), 1.0));
        // Drawn after the lines so that its fill hides their crossing. Its radius is 4 and the
        // lines reach 6.5, which leaves teeth of 2.5 units.
        p.drawEllipse(QRectF(4, 3.5, 8, 8));
        break;
    case Shape::Line:
        p.setPen(QPen(g.colour, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 13), QPointF(14, 2));
        break;
    case Shape::Wave: {
        QPainterPath path;
        path.moveTo(1, 10);
        path.cubicTo(5, 0, 9, 15, 15, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(g.colour, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(path);
        break;
    }
    case Shape::Flag:
        p.drawLine(QPointF(3, 1), QPointF(3, 14));
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {14, 1.5}, {11, 4.5}, {14, 7.5}, {3.5, 7.5}}));
        break;
    }
}

// Makes pixmaps of 16 x 15, 32 x 30 and 48 x 45, each drawn afresh and not enlarged from the
// smallest, so QIcon can pick one near the size it needs.
QIcon MakeIcon(const Glyph& glyph) {
    QIcon icon;
    for (int factor : {1, 2, 3}) {
        QPixmap pixmap(16 * factor, 15 * factor);
        // A new pixmap's content is undefined, and the glyphs don't cover the whole box.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.scale(factor, factor);
        DrawGlyph(p, glyph);
        // Painting has to be finished before the icon takes its copy of the pixmap.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

// An index outside the table gives a shared null icon instead of failing. The references point to
// statics, so callers may keep them while the program runs.
const QIcon& TreeIconByIndex(int index) {
    // The lambda runs once, on the first call, and draws the complete set even if one icon was
    // asked for.
    static const std::array<QIcon, kTreeImageCount> icons = [] {
        std::array<QIcon, kTreeImageCount> made;
        for (int i = 0; i < kTreeImageCount; ++i)
            made[static_cast<std::size_t>(i)] = MakeIcon(Glyphs()[static_cast<std::size_t>(i)]);
        return made;
    }();
    static const QIcon none;
    return index >= 0 && index < kTreeImageCount ? icons[static_cast<std::size_t>(index)] : none;
}

const QIcon& TreeIcon(TreeImage image) {
    return TreeIconByIndex(TreeImageIndex(image));
}
