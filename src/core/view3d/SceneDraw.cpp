/*
 * Walks a 3DO node tree and draws it on an IDevice3D, which may just as well record or pick as
 * show. DrawNode guards each visit and passes the node to DrawFlavor; a false result there means
 * the children are still to be drawn. File and texture name travel down the tree, and some
 * selector nodes replace the texture for their subtree. OpenGLDraw sets the centred frame around
 * the walk and adds points, cameras and track. SceneCaches carries found images and sub-objects,
 * the visit count and the current node between calls.
 */
#include "view3d/SceneDraw.h"

#include "foundations/MemberLookup.h"
#include "images/Srb.h"
#include "cameras/Cam.h"
#include "drawing/CameraDrawing.h"
#include "draw/Device3D.h"
#include "foundations/Format.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "images/Mip.h"
#include "images/Texture.h"
#include "view3d/LiveScene.h"
#include "view3d/Shading.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/OnPath.h"
#include "model3do/PolygonUv.h"
#include "model3do/OldNodes.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "drawing/TrackDrawing.h"
#include "track/Trk.h"
#include "drawing/PolygonPalette.h"
#include "draw/SceneBasics.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <algorithm>
#include <cctype>

namespace {
// A node at this depth still draws itself, but its children are skipped.
constexpr int kMaxDrawDepth = 50;

// Null for a missing file or an index outside the table, so that callers can skip the corner. The
// file keeps ownership of the point.
const Point3D* PointAt(const C3do* file, std::int64_t index) {
    if (!file || index < 0 || index >= static_cast<std::int64_t>(file->m_Points.size()))
        return nullptr;
    return file->m_Points[static_cast<std::size_t>(index)].get();
}

void DrawChildren(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName) {
    if (node->GetDepth() >= kMaxDrawDepth)
        return;
    for (Node* child : node->m_Children)
        if (child)
            DrawNode(ctx, child, file, textureName);
}

// Uses the colour already set on the device and leaves the point size at 5.
void Point(IDevice3D& d, double x, double y, double z) {
    d.PointSize(5);
    d.Begin(Primitive::Points);
    d.Vertex(x, y, z);
    d.End();
}

C3do* FindSubObject(C3do* file, const std::string& name) {
    // Without an archive the file's local sub-objects come first, matched by exact name: "tree"
    // finds "tree.3do".
    if (!file->m_Dat)
        for (const auto& local : file->m_LocalSubObjects)
            if (local->m_Name == name + ".3do")
                return local.get();
    return file->FindSubObject(name);
}

// Sub-object drawing: looks the file up once (never "horiz" or "sky"), then draws its tree
// in the current frame.
void DrawSubObject(SceneContext& ctx, C3do*& cache, C3do* file, const std::string& name,
                   std::int32_t textureName) {
    // The cache is the caller's own slot, filled here so that the next draw of the node skips the
    // lookup.
    if (!cache) {
        if (EqualsNoCase(name, "horiz") || EqualsNoCase(name, "sky"))
            return;
        cache = FindSubObject(file, name);
        if (!cache)
            LogErr() << "Failed to load subObject " << name << std::endl;
    }
    if (!cache)
        return;
    if (!cache->m_Loaded)
        cache->Load(0);
    // The sub-object is passed on as the file, so its nodes look up point indexes and string
    // offsets in its own tables.
    if (cache->m_TopNode)
        DrawNode(ctx, cache->m_TopNode, cache, textureName);
}

// The slot for node types that have no sub-object field of their own. The first use of a node
// creates it as null, which DrawSubObject takes as not looked up yet.
C3do*& SideCache(SceneContext& ctx, const Node* node) {
    return ctx.caches.m_SubObjects[node];
}

// Dividing by 256 keeps a channel just below full: 255 becomes about 0.996.
void SetColour(IDevice3D& d, const RgbColour& c) {
    d.Colour(static_cast<float>(c.red) / 256.0f, static_cast<float>(c.green) / 256.0f,
             static_cast<float>(c.blue) / 256.0f);
}

CMip* FindImage(SceneContext& ctx, C3do* file, const std::string& name) {
    if (file->m_Dat)
        if (auto* mip = dynamic_cast<CMip*>(file->m_Dat->FindMip(name)))
            return mip;
    // Only a file without an archive looks in its folder, and the name has to pass
    // IsSafeMemberName before it becomes part of a path. The view's caches own an image found this
    // way, and the pointer returned is borrowed from them.
    if (!file->m_Dat && IsSafeMemberName(name)) {
        auto mip = std::make_unique<CMip>();
        std::string fileName = StrFormat("%s.mip", name.c_str());
        mip->m_Name = fileName;
        std::optional<std::string> path = PathInFolder(file->LookupFolder(), fileName);
        if (path && mip->LoadFromPath(*path)) {
            mip->m_Loaded = 1;
            ctx.caches.m_LocalImages.push_back(std::move(mip));
            return ctx.caches.m_LocalImages.back().get();
        }
    }
    return nullptr;
}

// The image of the texture name at that string offset: the file keeps what its archive gave,
// the view what it found elsewhere or did not find.
CMip* TextureImage(SceneContext& ctx, C3do* file, std::int32_t textureName) {
    SceneCaches& c = ctx.caches;
    // Neighbouring polygons often share a texture, so the last answer is tried before either map.
    // It may be null, which is a valid answer too.
    if (file == c.m_LastTextureFile && textureName == c.m_LastTextureName)
        return c.m_LastTexture;
    CMip* image = nullptr;
    if (auto kept = file->m_TextureImages.find(textureName); kept != file->m_TextureImages.end()) {
        image = kept->second;
    } else {
        const auto key = std::make_pair(static_cast<const C3do*>(file), textureName);
        auto it = c.m_Textures.find(key);
        if (it != c.m_Textures.end()) {
            image = it->second;
        } else {
            // A null result is stored below as well, so a missing image is not searched for again
            // each time a polygon asks for it.
            image = FindImage(ctx, file, file->GetStringAt(textureName));
            if (image && file->m_Dat)
                file->m_TextureImages.emplace(textureName, image);
            else
                c.m_Textures.emplace(key, image);
        }
    }
    c.m_LastTextureFile = file;
    c.m_LastTextureName = textureName;
    c.m_LastTexture = image;
    return image;
}

enum class Cut { Opaque, SpriteBackground };

// Hands the image's 128 x 128 texture to the device; a mip without a picture gives the
// placeholder, whose size is the canvas's. A sprite's texture leaves its background out.
bool HandOverTexture(IDevice3D& d, CMip& mip, int& w, int& h, Cut cut = Cut::Opaque) {
    const bool empty = mip.m_Image.IsEmpty();
    w = empty ? kTextureSize : mip.m_Image.Width();
    h = empty ? kTextureSize : mip.m_Image.Height();
    d.UploadTexture(cut == Cut::Opaque ? mip.TexturePixels()
                                       : mip.CutOutTexturePixels(kSpriteTransparentIndex));
    d.EnableTexture();
    return true;
}

// Flat splits the colour word into its channels, Palette sends it through PaletteRuleColour.
// DrawPolygonNode chooses by node type.
enum class ColourRule { Flat, Palette };

// Marks the vertices a node draws as its own, for a recording that patches them later.
class SourceScope {
public:
    // The destructor closes the run on whichever return path the drawing takes, which DrawSprite
    // with its early returns relies on. The scope may cover only a node's own drawing, not its
    // children, because SceneSources holds one open run at a time.
    SourceScope(SceneContext& ctx, Node* node, C3do* file, std::int32_t texture, bool polygon)
        : m_Sources(ctx.sources) {
        if (m_Sources)
            m_Sources->Begin(node, file, texture, polygon);
    }
    ~SourceScope() {
        if (m_Sources)
            m_Sources->End();
    }
    // A copy would call End a second time.
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

private:
    SceneSources* m_Sources;
};

// Binds the texture, works out the light, sets one colour for the whole polygon and then sends the
// corners. The colour is set even when no corner can be drawn, so such a polygon can still change
// what later drawing inherits.
void DrawPolygon(SceneContext& ctx, NodePolygon& p, C3do* file, std::int32_t textureName,
                 ColourRule rule, bool textured) {
    IDevice3D& d = ctx.device;
    const ViewSettings3d& s = ctx.settings;
    // The size CornerUv is given when no image is handed over.
    int w = 2, h = 2;
    bool bound = false;
    if (textured && s.showTextures && textureName != -1) {
        int index = file->IndexOfStringOffset(textureName);
        CMip* image = TextureImage(ctx, file, textureName);
        // The insert succeeds once per polygon, so a missing image is logged once for each and not
        // at each frame.
        if (!image && ctx.caches.m_TextureMissing.insert(&p).second)
            LogErr() << "Failed to Find Image File (either in track or locally)"
                     << file->GetStringAt(textureName) << ".mip" << std::endl;
        if (index != -1 && image) {
            if (!image->m_Loaded)
                image->Load(1);
            bound = HandOverTexture(d, *image, w, h);
            if (!bound)
                d.DisableTexture();
        }
    }
    // A polygon without a vertex list counts as empty, which keeps the loops below from reading
    // through null.
    const std::int64_t count = p.Vertices() ? p.m_VertexCount : 0;
    const bool shade = shading::Shades(s);
    float light = 1;
    if (shade) {
        // PolygonNormal takes an int, so the count is capped at 65536 before the cast; the corners
        // drawn below are not capped.
        auto n = shading::PolygonNormal(static_cast<int>(std::min<std::int64_t>(count, 1 << 16)),
                                        [&](int k) { return PointAt(file, p.Vertices()[k]); });
        light = static_cast<float>(shading::Brightness(n[0], n[1], n[2]));
    }
    if (shade && bound) {
        // The device lays the texture over this colour: the light alone.
        d.Colour(light, light, light);
    } else if (s.showRandomColors) {
        // Each call steps the cycle, so a polygon's random colour depends on how many were
        // coloured before it.
        auto c = ctx.caches.m_ColourCycle.Next();
        d.Colour(c[0] * light, c[1] * light, c[2] * light);
    } else {
        RgbColour c = rule == ColourRule::Flat ? SplitColourWord(p.m_Colour)
                                               : PaletteRuleColour(p.m_Colour);
        if (shade)
            d.Colour(static_cast<float>(c.red) / 256.0f * light,
                     static_cast<float>(c.green) / 256.0f * light,
                     static_cast<float>(c.blue) / 256.0f * light);
        else
            SetColour(d, c);
    }
    const bool variant1 = file->m_Variant == 1;
    // Shared by the fill and the outline, so both run through the same corners.
    auto vertices = [&] {
        for (std::int64_t k = 0; k < count; ++k) {
            const Point3D* pt = PointAt(file, p.Vertices()[k]);
            if (!pt)
                continue; // an index past the point table draws nothing
            if (textured) {
                const auto [u, v] = CornerUv(p, k, variant1, w, h);
                // Turns v over: 0.25 is sent as 0.75.
                d.TexCoord(u, 1 - v);
            }
            d.Vertex(pt->m_X, pt->m_Y, pt->m_Z);
        }
    };
    // View type 0 draws the outline alone. Type 3 fills the polygon here and adds a white outline
    // below, which leaves white as the current colour.
    d.Begin(s.CurrentViewType == 0 ? Primitive::LineLoop : Primitive::Polygon);
    vertices();
    d.End();
    if (s.CurrentViewType == 3) {
        d.Colour(1, 1, 1);
        d.Begin(Primitive::LineLoop);
        vertices();
        d.End();
    }
    // Later lines, points and untextured polygons would otherwise be drawn with this texture.
    if (textured && s.showTextures)
        d.DisableTexture();
}

// Draws the sprite as an upright rectangle at a fixed y; it does not turn towards the camera.
// Files of variant 1 draw none.
void DrawSprite(SceneContext& ctx, NodeSrb& n, C3do* file) {
    IDevice3D& d = ctx.device;
    const ViewSettings3d& s = ctx.settings;
    if (file->m_Variant == 1)
        return;
    int index = n.LoadSprite();
    if (!s.showTextures) {
        d.DisableTexture();
    } else if (index != -1 && n.m_Sprite) {
        if (!n.m_Sprite->m_Loaded)
            n.m_Sprite->Load(1);
        int w = 0, h = 0;
        // A wireframe's outline runs along the background: cut out, it would vanish.
        const Cut cut = s.CurrentViewType == 0 ? Cut::Opaque : Cut::SpriteBackground;
        if (!n.m_Sprite->m_Mip || !HandOverTexture(d, *n.m_Sprite->m_Mip, w, h, cut))
            d.DisableTexture();
    }
    RgbColour c = s.showTextures ? SplitColourWord(n.m_SpriteColour) : RgbColour{0, 0, 0};
    if (!s.showSrbs)
        return;
    if (shading::StyleOf(s).modulate)
        d.Colour(1, 1, 1); // a lit device lays the picture over the colour: as it is
    else
        SetColour(d, c);
    const Point3D* p = PointAt(file, n.m_PointIndex);
    if (!p)
        return;
    // An m_SXY entry of 64 gives a width of 2, so the rectangle runs from 1 left to 1 right of the
    // point. The point is the middle of the bottom edge, and the height goes up from it along z.
    // Without a sprite both sides are 0.5.
    double w = n.m_Sprite ? n.m_Sprite->m_SXY[2] / 32.0 : 0.5;
    double h = n.m_Sprite ? n.m_Sprite->m_SXY[3] / 32.0 : 0.5;
    d.Begin(s.CurrentViewType == 0 ? Primitive::LineLoop : Primitive::Polygon);
    d.TexCoord(0, 0);
    d.Vertex(p->m_X - w / 2, p->m_Y, p->m_Z);
    d.TexCoord(1, 0);
    d.Vertex(p->m_X + w / 2, p->m_Y, p->m_Z);
    d.TexCoord(1, 1);
    d.Vertex(p->m_X + w / 2, p->m_Y, p->m_Z + h);
    d.TexCoord(0, 1);
    d.Vertex(p->m_X - w / 2, p->m_Y, p->m_Z + h);
    d.End();
    d.DisableTexture();
}

// Repeats the depth check of DrawChildren because the loop below calls DrawNode directly.
void DrawDistanceSwitch(SceneContext& ctx, NodeEleven& n, C3do* file, std::int32_t textureName) {
    if (n.GetDepth() >= kMaxDrawDepth)
        return;
    const int dd = ctx.settings.m_DrawDistance;
    if (dd == -2) {
        DrawChildren(ctx, &n, file, textureName);
        return;
    }
    auto& children = n.m_Children;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] && SwitchChildDrawn(dd, n, i, *file))
            DrawNode(ctx, children[i], file, textureName);
}

void DrawRoom(SceneContext& ctx, NodeNineteen& n, C3do* file) {
    // Positions within m_BoxPoints, not point numbers: the entry found there is what PointAt looks
    // up.
    static const int kPairs[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 1}, {5, 4},
                                      {2, 3}, {7, 6}, {0, 3}, {7, 4}, {1, 2}, {6, 5}};
    IDevice3D& d = ctx.device;
    // Without contrast lines the room takes whatever colour was set before it.
    if (ctx.settings.m_ContrastLines) {
        auto c = ctx.settings.LineColour();
        d.Colour(c[0], c[1], c[2]);
    }
    d.Begin(Primitive::Lines);
    for (const auto& pair : kPairs) {
        const Point3D* a = PointAt(file, n.m_BoxPoints[static_cast<std::size_t>(pair[0])]);
        const Point3D* b = PointAt(file, n.m_BoxPoints[static_cast<std::size_t>(pair[1])]);
        // Both ends are dropped together: Lines takes its vertices in pairs, and a single one
        // would shift all the pairs after it.
        if (!a || !b)
            continue;
        d.Vertex(a->m_X, a->m_Y, a->m_Z);
        d.Vertex(b->m_X, b->m_Y, b->m_Z);
    }
    d.End();
}

void DrawLine815(SceneContext& ctx, NodeLine815& n, C3do* file) {
    IDevice3D& d = ctx.device;
    d.Colour(0, 0, 0);
    d.Begin(Primitive::Lines);
    // Separate segments, not a chain: entries 0 and 1 make one, 2 and 3 the next. With five
    // entries the last has no partner and is left out.
    for (std::size_t i = 0; i + 1 < n.m_LinePoints.size(); i += 2) {
        const Point3D* a = PointAt(file, n.m_LinePoints[i]);
        const Point3D* b = PointAt(file, n.m_LinePoints[i + 1]);
        if (!a || !b)
            continue;
        d.Vertex(a->m_X, a->m_Y, a->m_Z);
        d.Vertex(b->m_X, b->m_Y, b->m_Z);
    }
    d.End();
}

// The polygon flavors the walk draws, each with its colour rule and texturing.
bool DrawPolygonNode(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName) {
    NodePolygon* p = nullptr;
    ColourRule rule = ColourRule::Palette;
    bool textured = false;
    if (auto* n = dynamic_cast<NodePolygonTamber2_FL2*>(node)) {
        p = n;
        textured = n->m_Mode != 0;
    } else if (auto* n = dynamic_cast<NodePolygonOneHollo*>(node)) {
        p = n;
    } else if (auto* n = dynamic_cast<NodePolygonTexture81f*>(node)) {
        p = n;
        textured = true;
    } else if (auto* n = dynamic_cast<NodePolygonFlat81b*>(node)) {
        p = n;
        rule = ColourRule::Flat;
    } else {
        // Other node types end here, and DrawNode then goes on to their children.
        return false;
    }
    // Opened only once the type is known, so other nodes leave no run. The true marks the run as
    // one that DrawPolygonAlone can draw again.
    SourceScope source(ctx, node, file, textureName, true);
    DrawPolygon(ctx, *p, file, textureName, rule, textured);
    return true;
}

// The flavor's own drawing; false when the node draws only its children.
bool DrawFlavor(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName) {
    IDevice3D& d = ctx.device;
    const ViewSettings3d& s = ctx.settings;
    // True without drawing: the node and its children are both left out.
    if (dynamic_cast<NodeFifteen*>(node))
        return true;
    if (auto* n = dynamic_cast<NodeEleven*>(node)) {
        DrawDistanceSwitch(ctx, *n, file, textureName);
        return true;
    }
    // The plane's square is an extra. The result is false either way, so the children are drawn
    // with or without it.
    if (auto* n = dynamic_cast<NodePlaneSelector*>(node)) {
        if (s.showPlanes && file->m_Variant == 0 && n->m_PlaneIndex >= 0 &&
            n->m_PlaneIndex < static_cast<std::int32_t>(file->m_Planes.size())) {
            const CPlanes& pl = *file->m_Planes[static_cast<std::size_t>(n->m_PlaneIndex)];
            DrawPlaneSquare(d, static_cast<float>(pl.m_Values[0].m_Value),
                            static_cast<float>(pl.m_Values[1].m_Value),
                            static_cast<float>(pl.m_Values[2].m_Value),
                            static_cast<float>(pl.m_Values[3].m_Value), s.m_PlaneSquareSize);
        }
        return false;
    }
    // The marker is drawn before the push, in the parent's frame. Push and pop keep the transform
    // to this subtree, so siblings are not moved by it.
    if (auto* n = dynamic_cast<NodeD*>(node)) {
        if (s.showSubObjectLocations) {
            d.Colour(1, 0, 1);
            Point(d, n->m_X, n->m_Y, n->m_Z);
        }
        d.PushMatrix();
        ApplyNodeTransform(d, *node);
        DrawChildren(ctx, node, file, textureName);
        d.PopMatrix();
        return true;
    }
    if (auto* n = dynamic_cast<NodeSixteen*>(node)) {
        if (s.showSubObjectLocations)
            Point(d, n->m_X, n->m_Y, n->m_Z);
        d.PushMatrix();
        ApplyNodeTransform(d, *node);
        DrawChildren(ctx, node, file, textureName);
        d.PopMatrix();
        return true;
    }
    if (auto* n = dynamic_cast<Node3doObjectPosition*>(node)) {
        Point(d, n->m_X, n->m_Y, n->m_Z);
        d.PushMatrix();
        ApplyNodeTransform(d, *node);
        DrawChildren(ctx, node, file, textureName);
        d.PopMatrix();
        return true;
    }
    // True even when objects are hidden, so the node's children are not walked in its place. The
    // file found is kept in the node itself, not in SideCache.
    if (auto* n = dynamic_cast<Node3doObject*>(node)) {
        if (s.showObjects) {
            if (s.showSubObjectLocations)
                Point(d, 0, 0, 0);
            d.PushMatrix();
            DrawSubObject(ctx, n->m_SubObject, file, file->GetStringAt(n->m_StringOffset),
                          textureName);
            d.PopMatrix();
        }
        return true;
    }
    if (auto* n = dynamic_cast<NodeFifteenHollo*>(node)) {
        if (s.showObjects) {
            if (s.showSubObjectLocations)
                Point(d, n->m_PlaceX, n->m_PlaceY, n->m_PlaceZ);
            d.PushMatrix();
            d.Translate(n->m_PlaceX, n->m_PlaceY, n->m_PlaceZ);
            // Here m_StringOffset is an entry number and is checked against the entry count,
            // unlike the offsets given to GetStringAt.
            std::string name = n->m_StringOffset >= 0 && n->m_StringOffset < file->StringCount()
                                   ? file->StringEntryName(n->m_StringOffset)
                                   : "Unknown";
            DrawSubObject(ctx, SideCache(ctx, node), file, name, textureName);
            d.PopMatrix();
        }
        return true;
    }
    if (auto* n = dynamic_cast<NodeFourHollo*>(node)) {
        if (n->m_HolloNumber != 45)
            return false;
        if (s.showObjects) {
            if (s.showSubObjectLocations)
                Point(d, 0, 0, 0);
            d.PushMatrix();
            // The name is one entry further on: 3 means entry 4, and -1 means entry 0. Widening
            // first keeps the largest 32-bit value from overflowing.
            std::int64_t entry = static_cast<std::int64_t>(n->m_StringOffset) + 1;
            std::string name = entry >= 0 && entry < file->StringCount()
                                   ? file->StringEntryName(static_cast<int>(entry))
                                   : "Unknown";
            DrawSubObject(ctx, SideCache(ctx, node), file, name, textureName);
            d.PopMatrix();
        }
        return true;
    }
    if (auto* n = dynamic_cast<NodeSelection17*>(node)) {
        // The first mip becomes the texture of the whole sub-object; -1 stands for no texture.
        std::int32_t texture = n->m_Mips.empty() ? -1 : n->m_Mips[0];
        DrawSubObject(ctx, SideCache(ctx, node), file, file->GetStringAt(0), texture);
        return true;
    }
    if (auto* n = dynamic_cast<NodeSelection1*>(node)) {
        // The subtree gets this node's texture name in place of the inherited one; siblings keep
        // theirs.
        DrawChildren(ctx, node, file, n->m_StringOffset);
        return true;
    }
    if (auto* n = dynamic_cast<NodeSelection4*>(node)) {
        // A hidden class still returns true, or DrawNode would draw the children after all.
        if (s.IsClassVisible(n->m_DisplayClass))
            DrawChildren(ctx, node, file, textureName);
        return true;
    }
    if (auto* n = dynamic_cast<NodeSelection5*>(node)) {
        if (s.IsClassVisible(n->m_DisplayClass))
            DrawChildren(ctx, node, file, n->m_StringOffset);
        return true;
    }
    if (auto* n = dynamic_cast<NodeNineteen*>(node)) {
        if (s.showRooms) {
            // The inner block closes this run before the false result sends DrawNode on to the
            // children, which open runs of their own.
            SourceScope source(ctx, node, file, textureName, false);
            DrawRoom(ctx, *n, file);
        }
        return false;
    }
    if (auto* n = dynamic_cast<NodeLine815*>(node)) {
        // Marked as no polygon, so moving one of its points makes Patch give up and the scene is
        // recorded again.
        SourceScope source(ctx, node, file, textureName, false);
        DrawLine815(ctx, *n, file);
        return true;
    }
    if (auto* n = dynamic_cast<NodeA03*>(node)) {
        SourceScope source(ctx, node, file, textureName, false);
        if (const Point3D* p = PointAt(file, n->m_PointIndex))
            Point(d, p->m_X, p->m_Y, p->m_Z);
        return true;
    }
    if (auto* n = dynamic_cast<NodeSrb*>(node)) {
        SourceScope source(ctx, node, file, textureName, false);
        DrawSprite(ctx, *n, file);
        return true;
    }
    return DrawPolygonNode(ctx, node, file, textureName);
}
} // namespace

// A child without a distance counts as 0. Files of variant 1 hold distances in units of which
// 19685 make one, so 39370 becomes 2.
double SwitchChildDistance(const NodeEleven& node, std::size_t child, const C3do& file) {
    const double d = child < node.m_Distances.size() ? node.m_Distances[child] : 0.0;
    return file.m_Variant == 1 ? d / 19685.0 : d;
}

// Each child is tested by itself, so several can be drawn at once. With distances 100 and 300, a
// draw distance of 50 draws both, 200 only the second and 400 neither. The value -2 draws all of
// them and -1 only the last.
bool SwitchChildDrawn(int drawDistance, const NodeEleven& node, std::size_t child,
                      const C3do& file) {
    if (drawDistance == -2)
        return true;
    if (drawDistance == -1)
        return child + 1 == node.m_Children.size();
    return drawDistance >= 0 && drawDistance <= SwitchChildDistance(node, child, file);
}

// The order of the calls matters: NodeD moves and then turns, while the other two turn first,
// which also turns their offset. The angles differ as well: NodeSixteen turns about x by m_C and
// about y by m_B, the others the other way round. The matrix is changed in place, so the caller
// has to push it first. Other nodes give false and leave it alone.
bool ApplyNodeTransform(IDevice3D& d, const Node& node) {
    if (auto* n = dynamic_cast<const NodeD*>(&node)) {
        d.Translate(n->m_X, n->m_Y, n->m_Z);
        d.Rotate(static_cast<float>(n->m_B), 1, 0, 0);
        d.Rotate(static_cast<float>(n->m_C), 0, 1, 0);
        d.Rotate(static_cast<float>(n->m_A), 0, 0, 1);
        return true;
    }
    if (auto* n = dynamic_cast<const NodeSixteen*>(&node)) {
        d.Rotate(static_cast<float>(n->m_C), 1, 0, 0);
        d.Rotate(static_cast<float>(n->m_B), 0, 1, 0);
        d.Rotate(static_cast<float>(n->m_A), 0, 0, 1);
        d.Translate(n->m_X, n->m_Y, n->m_Z);
        return true;
    }
    if (auto* n = dynamic_cast<const Node3doObjectPosition*>(&node)) {
        d.Rotate(static_cast<float>(n->m_B), 1, 0, 0);
        d.Rotate(static_cast<float>(n->m_C), 0, 1, 0);
        d.Rotate(static_cast<float>(n->m_A), 0, 0, 1);
        d.Translate(n->m_X, n->m_Y, n->m_Z);
        return true;
    }
    return false;
}

// Appends to the list without clearing it. The indexes are raw: they may repeat or lie outside the
// point table, so the caller has to check them.
void PointsDrawnBy(const Node& node, std::vector<std::int64_t>& out) {
    if (const auto* p = dynamic_cast<const NodePolygon*>(&node)) {
        if (p->Vertices())
            out.insert(out.end(), p->Vertices(), p->Vertices() + p->m_VertexCount);
    } else if (const auto* n = dynamic_cast<const NodeSrb*>(&node)) {
        out.push_back(n->m_PointIndex);
    } else if (const auto* n = dynamic_cast<const NodeNineteen*>(&node)) {
        out.insert(out.end(), n->m_BoxPoints.begin(), n->m_BoxPoints.end());
    } else if (const auto* n = dynamic_cast<const NodeLine815*>(&node)) {
        out.insert(out.end(), n->m_LinePoints.begin(), n->m_LinePoints.end());
    }
}

// Goes past DrawNode, so no visit is counted and no ancestor's transform is applied; the device's
// current matrix is used as it is. False for a null node or file and for a node that is not one of
// the drawn polygon types.
bool DrawPolygonAlone(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName) {
    return node && file && DrawPolygonNode(ctx, node, file, textureName);
}

// Has to match what OpenGLDraw does with points outside the tree: all of them when points are
// shown, the selected one, and point 0, from which the track is drawn.
bool PointDrawnOutsideNodes(const ViewSettings3d& settings, const C3do& file, std::int64_t index) {
    if (settings.showPoints)
        return true;
    const Point3D* p = PointAt(&file, index);
    return (p && p == file.m_SelectedPoint) || (index == 0 && file.m_Dat && settings.showTrk);
}

void DrawNode(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName) {
    if (!node || !file)
        return;
    // The count is reset by whoever starts a walk, not here. Once the limit is reached, the calls
    // still pending return at once, and the flag keeps the message to one.
    if (ctx.caches.m_Visits >= ctx.caches.m_VisitLimit) {
        if (!ctx.caches.m_LimitReported)
            LogErr() << "Drawing stopped: the node tree of " << file->m_Name
                     << " draws more nodes than a frame can hold" << std::endl;
        ctx.caches.m_LimitReported = true;
        return;
    }
    ++ctx.caches.m_Visits;
    // The guard lasts until this call returns and so covers the whole subtree. A refused node
    // draws nothing, though its visit is already counted.
    OnPath guard(node);
    if (!guard.Entered())
        return;
    Node* outer = ctx.caches.m_Drawing;
    // A device can read here which node its primitives come from, as the polygon pick does.
    // Restoring the outer node matters because a parent may still draw after a child returns.
    ctx.caches.m_Drawing = node;
    if (!DrawFlavor(ctx, node, file, textureName))
        DrawChildren(ctx, node, file, textureName);
    ctx.caches.m_Drawing = outer;
}

void ComputeBounds(C3do& file) {
    points3d::Bounds b = points3d::Corners(file.m_Points);
    for (int i = 0; i < 3; ++i) {
        file.m_BoundsMin[i] = b.min[i];
        file.m_BoundsMax[i] = b.max[i];
        // An empty file is centred on the origin.
        file.m_Centre[i] = file.m_Points.empty() ? 0.0 : b.Centre(i);
    }
}

// Refreshes the file's bounds as well, but leaves m_Centre and m_BoundsDirty alone, so the view's
// centring does not change here.
double FitViewDistance(C3do& file) {
    points3d::Bounds b = points3d::Corners(file.m_Points);
    for (int i = 0; i < 3; ++i) {
        file.m_BoundsMin[i] = b.min[i];
        file.m_BoundsMax[i] = b.max[i];
    }
    return points3d::FitDistance(b);
}

void OpenGLDraw(SceneContext& ctx, C3do& file, std::int32_t textureName) {
    // Makes the visit limit apply to each drawing separately.
    ctx.caches.m_Visits = 0;
    IDevice3D& d = ctx.device;
    const ViewSettings3d& s = ctx.settings;
    d.PushMatrix();
    // Has to come before the translation below, which uses the centre computed here.
    if (file.m_BoundsDirty || ctx.camera.m_MiddleUsed) {
        ComputeBounds(file);
        file.m_BoundsDirty = 0;
    }
    // The centre goes to the origin and distances are tripled: a point 2 units from the centre
    // ends up 6 away. DrawSceneLabels repeats these calls so that its labels fall on the points.
    d.Scale(3, 3, 3);
    d.Translate(-file.m_Centre[0], -file.m_Centre[1], -file.m_Centre[2]);
    // While the left button is down, a box stands in for the whole scene unless the settings ask
    // for all of it. This early return needs its own PopMatrix.
    if (ctx.camera.m_LeftDown && !s.fullSceneWhileRotating) {
        points3d::Bounds b;
        for (int i = 0; i < 3; ++i) {
            b.min[i] = file.m_BoundsMin[i];
            b.max[i] = file.m_BoundsMax[i];
        }
        if (s.m_ContrastLines) {
            auto c = s.LineColour();
            d.Colour(c[0], c[1], c[2]);
        }
        DrawBoundingBox(d, b);
        d.PopMatrix();
        return;
    }
    if (file.m_TopNode && s.m_Show3doParts)
        DrawNode(ctx, file.m_TopNode, &file, textureName);
    if (s.showPoints) {
        d.PointSize(5);
        d.Colour(1, 0, 0);
        d.Begin(Primitive::Points);
        for (const auto& p : file.m_Points)
            d.Vertex(p->m_X, p->m_Y, p->m_Z);
        d.End();
        d.PointSize(1);
    }
    // Drawn after the red points and larger, so the selected one shows blue among them.
    if (const Point3D* p = file.m_SelectedPoint) {
        d.PointSize(8);
        d.Colour(0, 0, 1);
        d.Begin(Primitive::Points);
        d.Vertex(p->m_X, p->m_Y, p->m_Z);
        d.End();
        d.Colour(0, 0, 0);
        d.PointSize(1);
    }
    if (file.m_Dat && s.showCameras)
        if (auto* cam = dynamic_cast<CCam*>(file.m_Dat->FindMainCam()))
            DrawCameras3D(*cam, d);
    // The track is placed from the file's first point, so a file without points draws none.
    if (file.m_Dat && s.showTrk) {
        auto* trk = dynamic_cast<CTrk*>(file.m_Dat->FindMainTrk());
        if (!trk)
            LogErr() << "No Trk to draw" << std::endl;
        else if (!file.m_Points.empty())
            DrawTrack3D(*trk, d, file.m_Points[0]->m_X, file.m_Points[0]->m_Y);
    }
    d.PopMatrix();
}

// The walk starts with -1, no texture, until a node further down names one. The axes are drawn
// after OpenGLDraw has restored the matrix, so they are neither scaled by 3 nor centred, and they
// appear without a file too.
void DrawScene(SceneContext& ctx, C3do* file) {
    if (file)
        OpenGLDraw(ctx, *file, -1);
    if (ctx.settings.showAxis)
        DrawAxes(ctx.device);
}

// Uses m_Centre as the last drawing left it and does not recompute it, so it belongs after
// DrawScene.
void DrawSceneLabels(SceneContext& ctx, C3do* file) {
    if (!file)
        return;
    IDevice3D& d = ctx.device;
    d.PushMatrix();
    d.Scale(3, 3, 3);
    d.Translate(-file->m_Centre[0], -file->m_Centre[1], -file->m_Centre[2]);
    if (ctx.settings.showPointNumbers) {
        // Counted from 0 in table order, so a label is the index by which polygons refer to the
        // point.
        int i = 0;
        for (const auto& p : file->m_Points)
            DrawNumberLabel(d, p->m_X, p->m_Y, p->m_Z, i++);
    }
    d.PopMatrix();
    // Outside the pushed frame: the camera numbers get the centre as an argument instead.
    if (file->m_Dat)
        if (auto* cam = dynamic_cast<CCam*>(file->m_Dat->FindMainCam()))
            DrawCameraNumbers(*cam, d, file->m_Centre, ctx.settings.showCameraNumbers != 0);
}
