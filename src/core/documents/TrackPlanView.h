#pragma once

#include "drawing/PlanView.h"

#include <cstdint>
#include <optional>
#include <string>

class C3do;
class CDatDocument;
class ICanvas2D;
class IProfile;
class Point3D;

// The 2D track view of a track document without its window: its commands by id with their
// check marks, zoom with the scroll size, the mouse (a point drag is one edit of the
// document), the status text and the paint, which printing draws too.
class TrackPlanView {
public:
    // Reads the switches from the profile, as the view's constructor does.
    TrackPlanView(CDatDocument& document, IProfile& profile);
    // Writes them back.
    ~TrackPlanView();
    TrackPlanView(const TrackPlanView&) = delete;
    TrackPlanView& operator=(const TrackPlanView&) = delete;

    // The first scroll size: 1000 without points, else the scaled larger extent.
    int InitialUpdate();
    // A new window's view is placed once before it is first drawn: by its first fit to the
    // window's size (which replaces all InitialUpdate sets), else by InitialUpdate, done
    // here. Gives the scroll size when it placed the view now. So a window that is fitted
    // before it paints, as every window shown with a size is, never walks every point for
    // a placing it would throw away.
    std::optional<int> PlaceIfNew();

    // A toggle or a zoom of the view; false for another id. `scrollSize` gets the new scroll
    // size after a zoom.
    bool OnCommand(int id, int* scrollSize = nullptr);
    // The view's own commands, as the window binds them: the switches and the zooms.
    bool Handles(int id) const;
    static bool IsToggle(int id);
    // Whether the command's menu item shows a check mark.
    bool IsChecked(int id) const;
    // Whether "LP Charts" (32794) and "Create 3do from TRK" (32839) have something to act on.
    bool CanOpenLpCharts() const;
    bool CanCreateTrack3do() const;

    // Mouse at (x, y): client position plus scroll position. Each returns true for a redraw.
    bool OnLeftButtonDown(int x, int y, bool ctrl);
    // Ends a drag: a point that moved becomes one "Move Point" edit of the document.
    bool OnLeftButtonUp();
    // False, and no zoom, after a middle drag that panned.
    bool OnMiddleButtonUp(bool ctrl);
    // The scroll size after a zoom made by the mouse (Ctrl+left, middle button): the extents
    // fitted again, as after a zoom command.
    int RefitAfterZoom() { return Refit(true); }
    bool OnMouseMove(int x, int y);
    // The point for the points editor after a double click, or null.
    Point3D* OnLeftDoubleClick(int x, int y);
    std::string StatusText(int x, int y) const { return m_View.StatusText(x, y); }

    // The paint for white paper (printing, pictures), and for a window whose background has
    // this colour: the same drawing, its colours shown on it (ShownOn).
    void Paint(ICanvas2D& canvas);
    void Paint(ICanvas2D& canvas, const RgbColour& background);

    // The editor's navigation. The extents of what the view draws: the track's centre line
    // and walls from where they start, and the main 3DO's points when it is shown (or when
    // there is no track). Walked again only after a change to the document or to what is shown.
    PlanExtents ContentExtents();
    // Scale and offset that show all of it centred in a client area of this size; returns
    // the scroll size, which needs no scrolling.
    int FitToWindow(int width, int height);
    // Whether the view still follows its window's size with FitToWindow: until the user
    // zooms or pans.
    bool FollowsWindowSize() const { return m_FollowSize; }
    // Wheel notches at (x, y) (client plus scroll position), positive away from the user:
    // zooms about the point under the mouse.
    void Wheel(int x, int y, double notches);
    // A middle drag pans; a middle click without a drag still zooms out.
    void OnMiddleButtonDown(int x, int y);

    PlanView m_View;

private:
    C3do* Main3do() const;
    int Refit(bool afterZoom);
    PlanExtents WalkContentExtents();

    // The last extents, for the document's revision and the switches they were walked with
    // (a new window is fitted at each of its first sizes).
    struct ExtentsKey {
        std::uint64_t revision = 0;
        int showTrk = 0, showWalls = 0, show3do = 0, showCameras = 0;
        bool operator==(const ExtentsKey&) const = default;
    };
    std::optional<ExtentsKey> m_ExtentsKey;
    PlanExtents m_Extents;

    CDatDocument& m_Document;
    IProfile& m_Profile;
    // The point being dragged and where it was when the button went down.
    Point3D* m_Dragged = nullptr;
    double m_DragFrom[3] = {0, 0, 0};
    bool m_FollowSize = true;
    bool m_Placed = false;
    // A middle drag: where it started and was last, and whether it moved far enough to pan.
    bool m_MiddleDown = false, m_Panned = false;
    int m_PanStartX = 0, m_PanStartY = 0, m_PanLastX = 0, m_PanLastY = 0;
};
