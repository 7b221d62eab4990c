/*
 * Checks that painting a model from a recording gives the same pixels as drawing it afresh, and
 * that the scene is recorded again no more often than expected. Model builds a small scene in
 * memory; the tests render it off screen and compare pictures with Differences, record counts, or
 * both. Recordings, caches and replays keep state from one frame to the next, so the order of the
 * renders decides the counts.
 */
#include "draw/RecordedScene.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "render/Frame3d.h"
#include "render/GlReplay.h"
#include "render/OffscreenGl.h"
#include "view3d/SceneDraw.h"
#include "view3d/SceneKey.h"
#include "support/ModelPoints.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <gtest/gtest.h>

namespace {
// Flat and textured polygons crossing each other at angles, under a placed, turned group,
// with the file's points and a selected point on top.
struct Model {
    // The file keeps pointers to the image below and to its own points, so a Model has to outlive
    // every render made from it.
    C3do file;
    CMip image;
    int next = 0;

    // Each node takes the next free position in the file's repository, so nodes are numbered in
    // the order they are made. The extra arguments go to the node's constructor after the parent.
    template <class T, class... A> T* Make(Node* parent, A... args) {
        return AddNodeTo<T>(file, parent, next++, args...);
    }
    Model() {
        std::vector<std::uint8_t> pixels(16 * 16);
        // 37 shares no factor with 250, so the first 250 pixels take each value from 0 to 249 once
        // and the last six repeat the start. Neighbouring pixels differ, which makes a shifted
        // texture show up in the comparison.
        for (std::size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = static_cast<std::uint8_t>((k * 37) % 250);
        image.m_Image.Create(16, 16, pixels.data(), 0);
        image.m_Loaded = 1;
        file.AddString("tex", 0);
        // The remainders scatter the points without random numbers, within -5 to 5, -4 to 4 and -3
        // to 3. Point 12, for example, gets 84 % 11 - 5 = 2, 60 % 9 - 4 = 2 and 36 % 7 - 3 = -2.
        for (int i = 0; i < 40; ++i) {
            auto* p = new Point3D(&file, 0);
            p->m_X = (i * 7) % 11 - 5;
            p->m_Y = (i * 5) % 9 - 4;
            p->m_Z = (i * 3) % 7 - 3;
            file.AddPoint(p);
        }
        Node* root = Make<NodeFour>(nullptr);
        file.m_TopNode = root;
        auto* placed = Make<NodeD>(root);
        placed->m_X = 1;
        placed->m_A = 33;
        placed->m_B = 12;
        auto* textured = Make<NodeSelection1>(placed, -1);
        // The same offset 0 is used for the string "tex" and for the entry in m_TextureImages,
        // which ties this group to the image.
        textured->m_StringOffset = 0;
        // Makes 13 four-cornered polygons, flat and textured in turn. The step of 3 makes
        // neighbours share a corner: points 9 to 12 form a textured one and points 12 to 15 a flat
        // one.
        for (int i = 0; i + 3 < 40; i += 3) {
            Node* parent = (i / 3) % 2 ? static_cast<Node*>(textured) : placed;
            NodePolygon* p = (i / 3) % 2
                                 ? static_cast<NodePolygon*>(Make<NodePolygonTexture81f>(parent))
                                 : static_cast<NodePolygon*>(Make<NodePolygonFlat81b>(parent));
            p->Allocate(4);
            for (int k = 0; k < 4; ++k)
                p->Vertices()[k] = i + k;
            // The unsigned factor makes the product wrap instead of overflowing, and the mask
            // keeps the low 24 bits.
            p->m_Colour = (i * 2654435761u) & 0xFFFFFF;
            if ((i / 3) % 2) {
                file.m_TextureImages[0] = &image;
                for (int k = 0; k < 4; ++k) {
                    p->U()[k] = 0.3f * k;
                    p->V()[k] = 0.7f * (k % 2);
                }
            }
        }
        // A borrowed pointer: the point still belongs to the file's table.
        file.m_SelectedPoint = file.m_Points[5].get();
    }
};

// Counts the pixels that differ. The loops take their bounds from a, so b must be at least as
// large; an empty a gives 0.
int Differences(const QImage& a, const QImage& b) {
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            d += a.pixel(x, y) != b.pixel(x, y);
    return d;
}
} // namespace

TEST(SceneFastPath, PixelsMatchTheImmediateWalkInEveryMode) {
    Model m;
    OffscreenGl gl;
    ASSERT_TRUE(gl.Create(240, 180));
    for (int mode = 0; mode < 4; ++mode) {
        ViewSettings3d settings;
        settings.showTextures = 1;
        settings.showPoints = 1;
        settings.CurrentViewType = mode;
        ViewCamera camera;
        camera.Resize(240, 180);
        camera.m_Distance = 40;
        // Made anew for each mode, as are the recording and the replay below, so nothing carries
        // over from the previous mode.
        SceneCaches caches;
        Frame3dRequest r;
        r.camera = &camera;
        // Captures by reference, so a later change to the camera reaches the next render without
        // building the request again.
        r.scene = [&](IDevice3D& d) {
            SceneContext ctx{d, settings, camera, caches};
            DrawScene(ctx, &m.file);
        };
        // No cache is set yet, so this picture is the reference for the recorded one.
        QImage immediate = RenderFrame3d(gl, r);
        RecordedScene cache;
        GlReplay replay;
        r.cache = &cache;
        r.replay = &replay;
        r.key = SceneKey(settings, camera, &m.file, 0);
        QImage fast = RenderFrame3d(gl, r);
        EXPECT_EQ(Differences(immediate, fast), 0) << "mode " << mode;
        // Turning the view replays the same recording.
        camera.m_RotZ += 25;
        r.key = SceneKey(settings, camera, &m.file, 0);
        // Without the cache the turned view is drawn directly, giving a reference for the replay
        // that follows.
        r.cache = nullptr;
        QImage turned = RenderFrame3d(gl, r);
        r.cache = &cache;
        EXPECT_EQ(Differences(turned, RenderFrame3d(gl, r)), 0) << "mode " << mode;
        // Two renders went through the cache, but the turn must not have caused a second
        // recording.
        EXPECT_EQ(cache.RecordCount(), 1);
        // Shows that the turn changed the picture; otherwise replaying the old view would pass as
        // well.
        EXPECT_NE(Differences(immediate, turned), 0);
    }
}

#include "render/SceneView3d.h"

TEST(SceneView3d, RotatingReplaysEditingRecordsAgain) {
    Model m;
    OffscreenGl gl;
    ASSERT_TRUE(gl.Create(160, 120));
    SceneView3d view(&m.file);
    view.m_Camera.Resize(160, 120);
    view.m_Camera.m_Distance = 40;
    view.Render(gl);
    // A rotation drag draws only the box by default; turning the view otherwise only replays.
    view.LeftButtonDown(10, 10, false, false);
    view.MouseMove(20, 10, false);
    view.Render(gl);
    // One recording for the first full scene and one for the box shown during the drag.
    EXPECT_EQ(view.RecordCount(), 2);
    view.LeftButtonUp();
    view.Render(gl);
    view.m_Camera.m_RotZ += 10;
    view.Render(gl);
    // The third is the full scene coming back after the button is released; the turn by 10 must
    // add none.
    EXPECT_EQ(view.RecordCount(), 3);
    // With the full scene while rotating the drag changes nothing recorded.
    view.m_Settings.fullSceneWhileRotating = 1;
    // Rendered before the drag so that the recording caused by the changed setting is already
    // made, leaving the drag to add nothing to the count of 4.
    view.Render(gl);
    view.LeftButtonDown(10, 10, false, false);
    view.MouseMove(30, 10, false);
    view.Render(gl);
    view.LeftButtonUp();
    EXPECT_EQ(view.RecordCount(), 4);
    // Shift-click picks a point; a middle drag moves it and records again.
    view.LeftButtonDown(80, 60, true, false);
    view.LeftButtonUp();
    ASSERT_NE(m.file.m_SelectedPoint, nullptr);
    // Read after the pick, since the click may have selected another point than the model started
    // with.
    double x = m.file.m_SelectedPoint->m_X;
    view.MiddleButtonDown(80, 60);
    view.MouseMove(80, 50, false);
    view.MiddleButtonUp();
    // The drag goes ten pixels up, from 60 to 50, and is expected to add 0.1, or 0.01 for each
    // pixel.
    EXPECT_NEAR(m.file.m_SelectedPoint->m_X, x + 0.1, 1e-6);
    view.Render(gl);
    EXPECT_EQ(view.RecordCount(), 5); // one recording for the pick and the move before it
}

#include "documents/PointEdits.h"
#include "documents/SceneChanges.h"
#include "view3d/LiveScene.h"
#include "view3d/Shading.h"

TEST(SceneFastPath, AMovedPointPatchedInPlacePaintsAsARecordingOfTheEditedModel) {
    Model m;
    m.file.m_SelectedPoint = nullptr; // drawn on its own: its move records the scene again
    OffscreenGl gl;
    ASSERT_TRUE(gl.Create(240, 180));
    for (int mode = 0; mode < 4; ++mode) {
        ViewSettings3d settings;
        settings.showTextures = 1;
        settings.shadePolygons = 1;
        settings.CurrentViewType = mode;
        ViewCamera camera;
        camera.Resize(240, 180);
        camera.m_Distance = 40;
        // Takes the scene, caches and replay as arguments so the same steps can paint with kept
        // state and with fresh state.
        auto paint = [&](LiveScene& scene, SceneCaches& caches, GlReplay& replay) {
            Frame3dRequest r;
            r.camera = &camera;
            r.style = shading::StyleOf(settings);
            // The device goes unused because the replay does the drawing. Update has to come
            // before Draw, which takes the recording it leaves, and when it returns true the
            // replay is reset first.
            r.scene = [&](IDevice3D&) {
                replay.SetStyle(r.style);
                if (scene.Update(settings, camera, &m.file, caches))
                    replay.Reset();
                replay.Draw(scene.Recording());
            };
            return RenderFrame3d(gl, r);
        };
        LiveScene live;
        SceneCaches caches;
        GlReplay replay;
        const QImage before = paint(live, caches, replay);
        // Point 12 is a corner of a flat and of a textured polygon, inside the bounds.
        Point3D& p = *m.file.m_Points[12];
        // Moves the point from (2, 2, -2) to (2.6, 1.6, -1.7), still within the range of the other
        // points.
        CPointMoveEdit edit("Move Point", p, PositionOf(p), {p.m_X + 0.6, p.m_Y - 0.4, p.m_Z + 0.3});
        // Passes what the edit changed on to the live scene, so that its next Update can patch the
        // recording.
        NoteChange(live, edit.Apply());
        const QImage patched = paint(live, caches, replay);
        EXPECT_EQ(live.RecordCount(), 1) << "mode " << mode;
        EXPECT_EQ(live.PatchCount(), 1) << "mode " << mode;
        LiveScene fresh;
        SceneCaches freshCaches;
        GlReplay freshReplay;
        // Both scenes share the model, so its bounds are marked dirty before the fresh scene is
        // recorded from the edited points.
        m.file.m_BoundsDirty = 1;
        EXPECT_EQ(Differences(patched, paint(fresh, freshCaches, freshReplay)), 0) << "mode " << mode;
        EXPECT_NE(Differences(before, patched), 0) << "mode " << mode;
        // Undoing takes the same route as the edit and must bring back the first picture. It also
        // restores the shared model for the next mode.
        NoteChange(live, edit.Revert());
        EXPECT_EQ(Differences(before, paint(live, caches, replay)), 0) << "mode " << mode;
    }
}
