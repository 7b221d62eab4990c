/*
 * Draws the track's sections as a plan and as lines in 3D. Both versions give ComputeCentreLine a
 * start point and a callback for the sections, and inside it ForEachWall runs a second callback
 * for the section's wall edges, so drawing happens while the geometry is being worked out. Without
 * the track's tables neither draws anything.
 */
#include "drawing/TrackDrawing.h"

#include "draw/Device3D.h"
#include "draw/Painter2D.h"
#include "foundations/Format.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

void DrawTrack2D(CTrk& trk, Painter2D& painter, const TrackDrawOptions& options, double startX,
                 double startY) {
    if (!trk.HasTables())
        return;
    painter.SelectDefaultPen();
    if (options.showAxis) {
        painter.Line(0, 0, 4096, 0);
        painter.Line(0, 0, -4096, 0);
        painter.Line(0, 0, 0, 4096);
        painter.Line(0, 0, 0, -4096);
    }
    painter.SelectPen(Pen::Solid(2, {0, 0, 255}));
    trk.ComputeCentreLine(startX, startY, [&](const SectionGeometry& g) {
        // The angle swept by the section, as length times curvature per metre: 50 m at 0.9 degrees
        // gives 45.
        const double turn = g.lengthMetres * g.curvatureDegrees;
        if (g.curved)
            painter.Arc(g.x0, g.y0, g.x1, g.y1, g.centreX, g.centreY, g.a0, turn, g.radius);
        else
            painter.Line(g.x0, g.y0, g.x1, g.y1);
        if (options.showWalls) {
            trk.ForEachWall(g, [&](const WallEdge& w) {
                // A wall arc shares the centre, start angle and sweep of the section and differs
                // in radius: with a section radius of 100 and w.from at 8 it is drawn at 92.
                if (g.curved)
                    painter.Arc(w.w0x, w.w0y, w.w1x, w.w1y, g.centreX, g.centreY, g.a0, turn,
                                g.radius - w.from);
                else
                    painter.Line(w.w0x, w.w0y, w.w1x, w.w1y);
                // Ties both ends of the wall to the centre line, which closes the strip.
                painter.Line(w.w0x, w.w0y, g.x0, g.y0);
                painter.Line(w.w1x, w.w1y, g.x1, g.y1);
                if (options.showFilled) {
                    // A surface that has no brush leaves its strip unfilled.
                    if (auto fill = CTrk::SurfaceBrush(w.wall->m_Surface)) {
                        Brush previous =
                            painter.SelectBrush(Brush::Solid({fill->red, fill->green, fill->blue}));
                        // The corners go round the strip: centre line start, wall start, wall end,
                        // centre line end. Another order could make the sides cross.
                        const double quad[8] = {g.x0, g.y0, w.w0x, w.w0y, w.w1x, w.w1y, g.x1, g.y1};
                        painter.Quadrilateral(quad);
                        painter.SelectBrush(previous);
                    }
                }
            });
        }
        painter.SelectBrush(Brush::StockBlack());
        // Drawn after the section's walls so that the marker stays on top of their lines and
        // fills.
        painter.Rectangle(g.x0 - 3, g.y0 - 3, g.x0 + 3, g.y0 + 3);
        if (options.showTrackNumbers)
            painter.Text(g.x0 + 3, g.y0 + 3, StrFormat("%d", g.index));
    });
}

void DrawTrack3D(CTrk& trk, IDevice3D& device, double startX, double startY) {
    if (!trk.HasTables())
        return;
    device.Colour(0, 0, 1);
    trk.ComputeCentreLine(startX, startY, [&](const SectionGeometry& g) {
        const std::int64_t altitude = g.section->m_AltitudeIndex;
        // Heights are looked up from the section's altitude index: an offset of 4 serves the
        // centre line, and w.k serves the wall edges below.
        AltitudeHeights centre = trk.HeightsAt(altitude + 4);
        // Set again for each section, because the walls of the one before may have left red.
        device.Colour(0, 0, 1);
        device.Begin(Primitive::Lines);
        device.Vertex(g.x0, g.y0, centre.start);
        device.Vertex(g.x1, g.y1, centre.end);
        device.End();
        // Starts afresh for each section, so the cross lines never join edges of different
        // sections.
        bool havePrevious = false;
        double prevX = 0, prevY = 0, prevZ = 0;
        trk.ForEachWall(g, [&](const WallEdge& w) {
            const double h = Metres(w.wall->m_Height);
            if (w.wall->m_Height > 0)
                device.Colour(1, 0, 0);
            else
                device.Colour(0, 0, 1);
            AltitudeHeights z = trk.HeightsAt(altitude + w.k);
            device.Begin(Primitive::Lines);
            device.Vertex(w.w0x, w.w0y, z.start);
            device.Vertex(w.w1x, w.w1y, z.end);
            device.End();
            // A standing wall is outlined as an upright panel. With z.start 2, z.end 3 and h 1,
            // its foot runs from 2 to 3 and its top from 3 to 4.
            if (h > 0) {
                device.Begin(Primitive::LineLoop);
                device.Vertex(w.w0x, w.w0y, z.start);
                device.Vertex(w.w1x, w.w1y, z.end);
                device.Vertex(w.w1x, w.w1y, z.end + h);
                device.Vertex(w.w0x, w.w0y, z.start + h);
                device.End();
            }
            // Links the start of this edge to the start of the edge before it, which draws the
            // cross profile at the section's start. The first edge has nothing to link to, so five
            // edges give four links.
            if (havePrevious) {
                device.Begin(Primitive::Lines);
                device.Vertex(w.w0x, w.w0y, z.start);
                device.Vertex(prevX, prevY, prevZ);
                device.End();
            }
            havePrevious = true;
            prevX = w.w0x;
            prevY = w.w0y;
            prevZ = z.start;
        });
    });
}
