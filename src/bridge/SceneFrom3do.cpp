/*
 * Turns a loaded 3DO node tree into a Scene of groups, meshes, materials and textures that an
 * exporter can write. SceneFrom3do starts a Walker at the top node; BuildGroup gathers geometry
 * through Collect, which either adds polygons, sprites and lines to the current mesh or opens a
 * child group with its own matrix. The texture name in force is handed down the recursion as a
 * string offset, so a selector node changes it for its subtree only. The Walker's maps make
 * repeated nodes, mips and colours share one scene entry, and Finish must run last to turn the
 * drop counts into notes.
 */
#include "ExportScene.h"

#include "drawing/PolygonPalette.h"
#include "foundations/Format.h"
#include "foundations/Log.h"
#include "foundations/MemberLookup.h"
#include "foundations/Paths.h"
#include "images/Mip.h"
#include "images/Srb.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/OldNodes.h"
#include "model3do/OnPath.h"
#include "model3do/PolygonUv.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <typeinfo>

namespace bridge {
namespace {

// Nodes at this depth or deeper still get collected themselves, but their children are not
// followed.
constexpr int kMaxDepth = 50;
// Shared records are walked once per place they hang in; a hostile tree could make that
// grow without end.
constexpr std::int64_t kVisitLimit = std::int64_t{1} << 26;

// glRotate's matrix (degrees, right-handed about the axis), with the exact 1 on the axis that
// the core's general RotationMatrix can miss by a bit.
Mat4 Rotation(double degrees, int axis) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    Mat4 m = IdentityMatrix();
    // The two axes that turn, in cyclic order: axis 0 gives 1 and 2, axis 1 gives 2 and 0, axis 2
    // gives 0 and 1. The order fixes the sign of the sine terms. For 90 degrees about axis 2, m[0]
    // and m[5] are about 0, m[1] is 1 and m[4] is -1, so x turns into y.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    m[a * 4 + a] = c;
    m[b * 4 + b] = c;
    m[a * 4 + b] = s;  // column a, row b
    m[b * 4 + a] = -s; // column b, row a
    return m;
}

// Accumulates in list order, each factor as the second argument of Multiply, so the order in the
// caller's braces matters: moving a translation from first to last gives a different placement.
Mat4 Chain(std::initializer_list<Mat4> ms) {
    Mat4 m = IdentityMatrix();
    for (const Mat4& f : ms)
        m = Multiply(m, f);
    return m;
}

// The view's angles go through single precision; the export rotates by the same values.
double Angle(double a) {
    return static_cast<float>(a);
}

std::array<std::uint8_t, 3> Bytes(const RgbColour& c) {
    return {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green),
            static_cast<std::uint8_t>(c.blue)};
}

// The name without folder or last extension: "cars/a.b.3do" gives "a.b". With no separator,
// find_last_of returns npos and the + 1 wraps to 0, so the whole string is kept. A leading dot is
// not taken for an extension.
std::string BaseName(const std::string& path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Holds the state of one export. The scene is filled by reference and must outlive the walker, and
// its indices are what the maps store, so entries may be appended to the scene but not removed or
// reordered while walking.
class Walker {
public:
    Walker(Scene& scene, const ViewSettings3d* shown) : m_Scene(scene), m_Shown(shown) {}

    // Builds the group for a set of start nodes, or returns the index of the one built before.
    // Recursive through Collect and AddChild. With no start nodes the result is an empty group
    // whose mesh keeps its default.
    int BuildGroup(const std::vector<Node*>& starts, C3do* file, std::int32_t texture,
                   const std::string& meshName) {
        // The texture belongs in the key because the same nodes reached under another inherited
        // texture give different materials. The mesh name does not, so a shared group keeps the
        // name from the first place that reached it.
        auto key = std::make_tuple(std::vector<const Node*>(starts.begin(), starts.end()),
                                   static_cast<const C3do*>(file), texture);
        if (auto it = m_Groups.find(key); it != m_Groups.end())
            return it->second;
        Group group;
        MeshBuilder mesh;
        for (Node* node : starts)
            Collect(node, file, texture, group, mesh);
        if (!mesh.primitives.empty()) {
            group.mesh = static_cast<int>(m_Scene.meshes.size());
            Mesh m;
            m.name = meshName;
            for (auto& [material, primitive] : mesh.primitives)
                m.primitives.push_back(std::move(primitive));
            m_Scene.meshes.push_back(std::move(m));
        }
        // The index is taken only after collecting, since nested BuildGroup calls append their own
        // groups meanwhile. Children therefore have lower indices than their parent, and the root
        // comes last.
        const int id = static_cast<int>(m_Scene.groups.size());
        m_Scene.groups.push_back(std::move(group));
        m_Groups.emplace(std::move(key), id);
        return id;
    }

    // Writes one note for each kind of loss, such as "3 sub-objects not found". The map keeps them
    // in alphabetical order.
    void Finish() {
        for (const auto& [kind, count] : m_Dropped)
            m_Scene.notes.push_back(
                StrFormat("%lld %s", static_cast<long long>(count), kind.c_str()));
    }

private:
    // Primitives by (kind, material), in the order they first appear.
    struct MeshBuilder {
        std::vector<std::pair<std::pair<int, int>, Primitive>> primitives;
        // Finds or creates the primitive for this kind and material. The reference points into a
        // vector, so it holds only until the next call that adds a primitive. Lines and polygons
        // of the same material stay apart because the kind is part of the key.
        Primitive& For(PrimitiveKind kind, int material) {
            const std::pair<int, int> key{static_cast<int>(kind), material};
            for (auto& [k, p] : primitives)
                if (k == key)
                    return p;
            Primitive p;
            p.kind = kind;
            p.material = material;
            primitives.emplace_back(key, std::move(p));
            return primitives.back().second;
        }
    };

    // Without view settings nothing is filtered by visibility; with them the export follows what
    // the view shows.
    bool Everything() const { return m_Shown == nullptr; }
    bool ClassShown(int displayClass) const {
        return Everything() || m_Shown->IsClassVisible(displayClass);
    }

    // Indices come from the file, so one outside the table gives null rather than a read past its
    // end. Callers must test the result, which is also null for an empty slot in the table.
    const Point3D* PointAt(const C3do* file, std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(file->m_Points.size()))
            return nullptr;
        return file->m_Points[static_cast<std::size_t>(index)].get();
    }

    void Drop(const char* kind) { ++m_Dropped[kind]; }

    // The scene texture for a mip, loading the mip if needed, or -1 for a null mip or one without
    // an image. Keyed by the mip's address, so two names for one mip share a texture, which keeps
    // the first name.
    int TextureOf(CMip* mip, const std::string& name) {
        if (!mip)
            return -1;
        if (auto it = m_TextureOfMip.find(mip); it != m_TextureOfMip.end())
            return it->second;
        if (!mip->m_Loaded)
            mip->Load(0);
        int index = -1;
        if (mip->m_Loaded && !mip->m_Image.IsEmpty()) {
            Texture t;
            t.name = name;
            t.width = mip->m_Image.Width();
            t.height = mip->m_Image.Height();
            t.rgb = mip->m_Image.TopDownRgb();
            index = static_cast<int>(m_Scene.textures.size());
            m_Scene.textures.push_back(std::move(t));
        }
        // A failure is stored too, so a mip that has no image is not tried again.
        m_TextureOfMip[mip] = index;
        return index;
    }

    // The mip a texture name stands for: the archive's member, else NAME.mip in the file's
    // folder; -1 (reported once per name) when there is none.
    int TextureNamed(C3do* file, const std::string& name) {
        // The file is part of the key because the same name can lead to different mips from
        // different 3DO files.
        auto key = std::make_pair(static_cast<const C3do*>(file), name);
        if (auto it = m_TextureOfName.find(key); it != m_TextureOfName.end())
            return it->second;
        CMip* mip = nullptr;
        if (file->m_Dat)
            mip = dynamic_cast<CMip*>(file->m_Dat->FindMip(name));
        // The folder is searched only for a file outside an archive. The name comes from the 3DO,
        // so it has to pass IsSafeMemberName before it becomes part of a path.
        if (!mip && !file->m_Dat && IsSafeMemberName(name)) {
            auto local = std::make_unique<CMip>();
            local->m_Name = name + ".mip";
            std::optional<std::string> path = PathInFolder(file->LookupFolder(), local->m_Name);
            if (path && local->LoadFromPath(*path)) {
                // Marks the image as loaded, so that TextureOf uses what LoadFromPath read and
                // does not call Load(0) on it.
                local->m_Loaded = 1;
                mip = local.get();
                // Must stay alive for the whole walk: m_TextureOfMip is keyed by address, and a
                // freed mip's address could be reused by the next one and return the wrong
                // texture.
                m_LocalImages.push_back(std::move(local));
            }
        }
        int index = TextureOf(mip, name);
        if (index == -1) {
            LogErr() << "Failed to Find Image File (either in track or locally)" << name << ".mip"
                     << std::endl;
            Drop("textures not found (their polygons keep their colours)");
        }
        // The result is kept even when it is -1, which is what limits the log line and the drop
        // count to once for each file and name.
        m_TextureOfName.emplace(std::move(key), index);
        return index;
    }

    // One material for each pair of colour and texture index, with -1 for no texture. Red without
    // a texture is named "colour_ff0000"; on a texture named "road" it is "road_ff0000".
    int MaterialFor(const std::array<std::uint8_t, 3>& colour, int texture) {
        auto key = std::make_pair(colour, texture);
        if (auto it = m_Materials.find(key); it != m_Materials.end())
            return it->second;
        Material m;
        m.colour = colour;
        m.texture = texture;
        m.name = texture >= 0
                     ? StrFormat("%s_%02x%02x%02x",
                                 m_Scene.textures[static_cast<std::size_t>(texture)].name.c_str(),
                                 colour[0], colour[1], colour[2])
                     : StrFormat("colour_%02x%02x%02x", colour[0], colour[1], colour[2]);
        const int id = static_cast<int>(m_Scene.materials.size());
        m_Scene.materials.push_back(std::move(m));
        m_Materials.emplace(key, id);
        return id;
    }

    // Looks up a sub-object by name and loads it on first use. Null means hidden or not found; a
    // failed lookup is cached, so it is logged and counted once for each file and name.
    C3do* SubObject(C3do* file, const std::string& name) {
        // Tested ahead of the cache and without counting a drop, since these two are left out on
        // purpose when exporting what the view shows.
        if (m_Shown && (EqualsNoCase(name, "horiz") || EqualsNoCase(name, "sky")))
            return nullptr;
        auto key = std::make_pair(static_cast<const C3do*>(file), name);
        if (auto it = m_SubObjects.find(key); it != m_SubObjects.end())
            return it->second;
        C3do* sub = file->FindSubObject(name);
        if (!sub) {
            LogErr() << "Failed to load subObject " << name << std::endl;
            Drop("sub-objects not found");
        } else if (!sub->m_Loaded) {
            sub->Load(0);
        }
        m_SubObjects.emplace(std::move(key), sub);
        return sub;
    }

    // Builds the subtree as a group of its own and hangs it under the given one. The parent is
    // still a local of its BuildGroup call, so the reference stays good while the recursion
    // appends to the scene's groups.
    void AddChild(Group& group, std::string name, const Mat4& matrix,
                  const std::vector<Node*>& starts, C3do* file, std::int32_t texture) {
        Child child;
        child.matrix = matrix;
        // Has to come before the name is moved into the child, because BuildGroup reads it as the
        // mesh name.
        child.group = BuildGroup(starts, file, texture, name);
        child.name = std::move(name);
        group.children.push_back(std::move(child));
    }

    void AddSubObject(Group& group, C3do* file, const std::string& name, const Mat4& matrix,
                      std::int32_t texture) {
        if (!Everything() && !m_Shown->showObjects)
            return;
        C3do* sub = SubObject(file, name);
        if (sub && sub->m_TopNode)
            AddChild(group, name, matrix, {sub->m_TopNode}, sub, texture);
    }

    // The children to follow, without null slots, and none at all once the depth limit is reached.
    // Positions in the result can differ from those in m_Children.
    std::vector<Node*> Children(Node* node) const {
        std::vector<Node*> out;
        if (node->GetDepth() >= kMaxDepth)
            return out;
        for (Node* child : node->m_Children)
            if (child)
                out.push_back(child);
        return out;
    }

    void CollectChildren(Node* node, C3do* file, std::int32_t texture, Group& group,
                         MeshBuilder& mesh) {
        for (Node* child : Children(node))
            Collect(child, file, texture, group, mesh);
    }

    // Adds one polygon to the primitive of its material. `palette` chooses how the colour word is
    // turned into RGB, and `textured` whether the inherited texture name is used at all; a name
    // that cannot be resolved leaves the plain colour.
    void AddPolygon(NodePolygon& p, C3do* file, std::int32_t textureName, bool palette,
                    bool textured, MeshBuilder& mesh) {
        int texture = -1;
        if (textured && textureName != -1 && file->IndexOfStringOffset(textureName) != -1)
            texture = TextureNamed(file, file->GetStringAt(textureName));
        const auto colour =
            Bytes(palette ? PaletteRuleColour(p.m_Colour) : SplitColourWord(p.m_Colour));
        const int material = MaterialFor(colour, texture);
        // Placeholder sizes, unused without a texture: CornerUv is called only when there is one,
        // and then the real sizes have replaced these.
        int w = 2, h = 2;
        if (texture >= 0) {
            w = m_Scene.textures[static_cast<std::size_t>(texture)].width;
            h = m_Scene.textures[static_cast<std::size_t>(texture)].height;
        }
        std::vector<Vec3> corners;
        std::vector<std::array<float, 2>> uvs;
        const std::int64_t count = p.Vertices() ? p.m_VertexCount : 0;
        for (std::int64_t k = 0; k < count; ++k) {
            // A corner with a bad index is skipped, and the polygon survives if three remain: five
            // corners with one bad become a face of four. The UV is asked for by k, the original
            // corner number, so the remaining corners keep their own coordinates.
            const Point3D* pt = PointAt(file, p.Vertices()[k]);
            if (!pt)
                continue;
            corners.push_back({pt->m_X, pt->m_Y, pt->m_Z});
            if (texture >= 0) // v counts from the picture's top row, as glTF's
                uvs.push_back(CornerUv(p, k, file->m_Variant == 1, w, h));
        }
        if (corners.size() < 3) {
            Drop("polygons with fewer than three points in the table (left out)");
            return;
        }
        // Fetched only once the polygon is known to be kept, so a dropped one leaves no empty
        // primitive. Since the material fixes the texture, a primitive has either one UV for each
        // position or none, and its face sizes add up to its position count.
        Primitive& prim = mesh.For(PrimitiveKind::Polygons, material);
        prim.positions.insert(prim.positions.end(), corners.begin(), corners.end());
        prim.uvs.insert(prim.uvs.end(), uvs.begin(), uvs.end());
        prim.faceSizes.push_back(static_cast<std::uint32_t>(corners.size()));
    }

    // Adds a sprite as one upright quad. Files of variant 1 add none, nor does a view with sprites
    // turned off; neither case counts as a drop.
    void AddSprite(NodeSrb& n, C3do* file, MeshBuilder& mesh) {
        if (file->m_Variant == 1 || (!Everything() && !m_Shown->showSrbs))
            return;
        const Point3D* p = PointAt(file, n.m_PointIndex);
        if (!p) {
            Drop("sprites whose point is not in the table (left out)");
            return;
        }
        n.LoadSprite();
        int texture = -1;
        if (n.m_Sprite) {
            if (!n.m_Sprite->m_Loaded)
                n.m_Sprite->Load(0);
            texture = TextureOf(n.m_Sprite->m_Mip.get(), BaseName(n.m_Sprite->m_Name));
        }
        const int material = MaterialFor(Bytes(SplitColourWord(n.m_SpriteColour)), texture);
        // Stored sizes are in 32nds of a unit: 64 gives a width of 2.0. Without a sprite the quad
        // is half a unit each way and has only its colour.
        const double w = n.m_Sprite ? n.m_Sprite->m_SXY[2] / 32.0 : 0.5;
        const double h = n.m_Sprite ? n.m_Sprite->m_SXY[3] / 32.0 : 0.5;
        Primitive& prim = mesh.For(PrimitiveKind::Polygons, material);
        // Standing in the x-z plane through the point, as the view draws it; the texture's
        // bottom row at the bottom.
        const double x = p->m_X, y = p->m_Y, z = p->m_Z;
        // The point is the middle of the bottom edge. For x = 10, z = 0, w = 2 and h = 1, the
        // corners run (9, 0), (11, 0), (11, 1), (9, 1) in x and z. The UVs below follow the same
        // order, with v = 1 on the bottom edge.
        prim.positions.push_back({x - w / 2, y, z});
        prim.positions.push_back({x + w / 2, y, z});
        prim.positions.push_back({x + w / 2, y, z + h});
        prim.positions.push_back({x - w / 2, y, z + h});
        if (texture >= 0)
            prim.uvs.insert(prim.uvs.end(), {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        prim.faceSizes.push_back(4);
    }

    void AddLines(NodeLine815& n, C3do* file, MeshBuilder& mesh) {
        const int material = MaterialFor({0, 0, 0}, -1);
        Primitive* prim = nullptr;
        // Indices are taken in pairs, each a separate segment: five entries give 0-1 and 2-3, and
        // the last is ignored. A pair with a missing point is skipped alone.
        for (std::size_t i = 0; i + 1 < n.m_LinePoints.size(); i += 2) {
            const Point3D* a = PointAt(file, n.m_LinePoints[i]);
            const Point3D* b = PointAt(file, n.m_LinePoints[i + 1]);
            if (!a || !b)
                continue;
            // Fetched at the first usable pair, so a node without one adds no primitive. The
            // pointer can be kept through the loop because nothing here calls For again.
            if (!prim)
                prim = &mesh.For(PrimitiveKind::Lines, material);
            prim->positions.push_back({a->m_X, a->m_Y, a->m_Z});
            prim->positions.push_back({b->m_X, b->m_Y, b->m_Z});
            prim->faceSizes.push_back(2);
        }
    }

    // Makes each drawn child a group named after its distance, so the alternatives stay separate
    // in the export. It goes over m_Children itself, with its own depth test, because the distance
    // functions need the child's original index, which Children() loses when it skips nulls.
    void AddDistanceSwitch(NodeEleven& n, C3do* file, std::int32_t texture, Group& group) {
        if (n.GetDepth() >= kMaxDepth)
            return;
        const int dd = m_Shown ? m_Shown->m_DrawDistance : -2;
        const auto& children = n.m_Children;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!children[i])
                continue;
            const double d = SwitchChildDistance(n, i, *file);
            if (SwitchChildDrawn(dd, n, i, *file))
                AddChild(group, StrFormat("Distance %g", d), IdentityMatrix(), {children[i]}, file,
                         texture);
        }
    }

    // Adds the node's offset in hexadecimal to tell nodes of one kind apart: offset 255 gives
    // "Transform [ff]".
    std::string Placed(const char* kind, Node* node) const {
        return StrFormat("%s [%x]", kind, static_cast<unsigned>(node->m_Offset));
    }

    // Handles one node and recurses into what hangs below it. Geometry goes into `mesh`; nodes
    // with a placement or a sub-object go into `group` as children. The tests run in order and the
    // first match wins, so a new class must stand before any base of it.
    void Collect(Node* node, C3do* file, std::int32_t texture, Group& group, MeshBuilder& mesh) {
        if (!node || !file)
            return;
        // Counted over the whole export, not for each group. Past the limit every call returns at
        // once, while the message and the drop are recorded only on the first call over it. Groups
        // found in the cache are not walked again and cost no visits.
        if (++m_Visits > kVisitLimit) {
            if (m_Visits == kVisitLimit + 1) {
                LogErr() << "Export stopped: the node tree of " << file->m_Name
                         << " reaches more nodes than an export can hold" << std::endl;
                Drop("nodes past the export's limit (left out)");
            }
            return;
        }
        // Has to stay in scope through the recursive calls below, so that the node is held as
        // being on the path until its subtree is done.
        OnPath guard(node);
        if (!guard.Entered())
            return;
        // The commonest first: polygons, then plain groups (no flavor below derives from
        // either); among the rest the most derived classes first, as the view tests them.
        if (auto* polygon = dynamic_cast<NodePolygon*>(node))
            return AddPolygonNode(*polygon, file, texture, mesh);
        // An exact type match, so classes derived from NodeFour go on to their own tests below.
        if (typeid(*node) == typeid(NodeFour))
            return CollectChildren(node, file, texture, group, mesh);
        if (dynamic_cast<NodeFifteen*>(node))
            return;
        if (auto* n = dynamic_cast<NodeEleven*>(node))
            return AddDistanceSwitch(*n, file, texture, group);
        if (auto* n = dynamic_cast<NodeD*>(node)) {
            // Here the translation leads the product, whereas the next two kinds put it last. They
            // also differ in which angle turns about which axis, so the three chains cannot be
            // merged.
            Mat4 m = Chain({TranslationMatrix(n->m_X, n->m_Y, n->m_Z), Rotation(Angle(n->m_B), 0),
                            Rotation(Angle(n->m_C), 1), Rotation(Angle(n->m_A), 2)});
            return AddChild(group, Placed("Transform", node), m, Children(node), file, texture);
        }
        if (auto* n = dynamic_cast<NodeSixteen*>(node)) {
            Mat4 m = Chain({Rotation(Angle(n->m_C), 0), Rotation(Angle(n->m_B), 1),
                            Rotation(Angle(n->m_A), 2), TranslationMatrix(n->m_X, n->m_Y, n->m_Z)});
            return AddChild(group, Placed("Transform", node), m, Children(node), file, texture);
        }
        if (auto* n = dynamic_cast<Node3doObjectPosition*>(node)) {
            Mat4 m = Chain({Rotation(Angle(n->m_B), 0), Rotation(Angle(n->m_C), 1),
                            Rotation(Angle(n->m_A), 2), TranslationMatrix(n->m_X, n->m_Y, n->m_Z)});
            return AddChild(group, Placed("Position", node), m, Children(node), file, texture);
        }
        if (auto* n = dynamic_cast<Node3doObject*>(node))
            return AddSubObject(group, file, file->GetStringAt(n->m_StringOffset), IdentityMatrix(),
                                texture);
        if (auto* n = dynamic_cast<NodeFifteenHollo*>(node)) {
            std::string name = n->m_StringOffset >= 0 && n->m_StringOffset < file->StringCount()
                                   ? file->StringEntryName(n->m_StringOffset)
                                   : "Unknown";
            return AddSubObject(group, file, name,
                                TranslationMatrix(n->m_PlaceX, n->m_PlaceY, n->m_PlaceZ), texture);
        }
        if (auto* n = dynamic_cast<NodeFourHollo*>(node)) {
            if (n->m_HolloNumber == 45) {
                // Widened before adding 1, so the largest offset cannot overflow; the name wanted
                // is the entry after the stored one.
                std::int64_t entry = static_cast<std::int64_t>(n->m_StringOffset) + 1;
                std::string name = entry >= 0 && entry < file->StringCount()
                                       ? file->StringEntryName(static_cast<int>(entry))
                                       : "Unknown";
                return AddSubObject(group, file, name, IdentityMatrix(), texture);
            }
            return CollectChildren(node, file, texture, group, mesh);
        }
        // Places the object named by the file's first string, with the first listed mip as its
        // texture, or -1 for none when the list is empty.
        if (auto* n = dynamic_cast<NodeSelection17*>(node))
            return AddSubObject(group, file, file->GetStringAt(0), IdentityMatrix(),
                                n->m_Mips.empty() ? -1 : n->m_Mips[0]);
        // Changes no geometry itself: its string offset replaces the inherited texture for
        // everything below it, while its siblings keep the old one.
        if (auto* n = dynamic_cast<NodeSelection1*>(node))
            return CollectChildren(node, file, n->m_StringOffset, group, mesh);
        if (auto* n = dynamic_cast<NodeSelection4*>(node)) {
            if (ClassShown(n->m_DisplayClass))
                CollectChildren(node, file, texture, group, mesh);
            return;
        }
        if (auto* n = dynamic_cast<NodeSelection5*>(node)) {
            if (ClassShown(n->m_DisplayClass))
                CollectChildren(node, file, n->m_StringOffset, group, mesh);
            return;
        }
        if (auto* n = dynamic_cast<NodeLine815*>(node))
            return AddLines(*n, file, mesh);
        if (dynamic_cast<NodeA03*>(node))
            return Drop("point markers (no geometry; left out)");
        if (auto* n = dynamic_cast<NodeSrb*>(node))
            return AddSprite(*n, file, mesh);
        // Kinds not matched above still pass their children on, with texture and group unchanged.
        CollectChildren(node, file, texture, group, mesh);
    }

    // The polygon kinds and their colour rules, as the view draws them.
    void AddPolygonNode(NodePolygon& p, C3do* file, std::int32_t texture, MeshBuilder& mesh) {
        // Palette colours for the first three kinds, the direct colour word for the last. This
        // first kind is textured only when its mode is not zero, and a polygon of no listed kind
        // adds nothing.
        if (auto* n = dynamic_cast<NodePolygonTamber2_FL2*>(&p))
            return AddPolygon(*n, file, texture, true, n->m_Mode != 0, mesh);
        if (dynamic_cast<NodePolygonOneHollo*>(&p))
            return AddPolygon(p, file, texture, true, false, mesh);
        if (dynamic_cast<NodePolygonTexture81f*>(&p))
            return AddPolygon(p, file, texture, true, true, mesh);
        if (dynamic_cast<NodePolygonFlat81b*>(&p))
            return AddPolygon(p, file, texture, false, false, mesh);
    }

    Scene& m_Scene;
    const ViewSettings3d* m_Shown;
    std::int64_t m_Visits = 0;
    // The key is start nodes, file and inherited texture; the value is an index into the scene's
    // groups.
    std::map<std::tuple<std::vector<const Node*>, const C3do*, std::int32_t>, int> m_Groups;
    std::map<std::pair<std::array<std::uint8_t, 3>, int>, int> m_Materials;
    std::map<const CMip*, int> m_TextureOfMip;
    std::map<std::pair<const C3do*, std::string>, int> m_TextureOfName;
    std::map<std::pair<const C3do*, std::string>, C3do*> m_SubObjects;
    std::vector<std::unique_ptr<CMip>> m_LocalImages;
    std::map<std::string, std::int64_t> m_Dropped;
};

} // namespace

// Exports the whole file when `shown` is null, else only what those settings show. A file without
// a top node still yields a root group, just an empty one.
Scene SceneFrom3do(C3do& file, const ViewSettings3d* shown) {
    Scene scene;
    scene.name = BaseName(file.m_Name);
    // The top node is read below, so loading has to come first.
    if (!file.m_Loaded)
        file.Load(0);
    Walker walker(scene, shown);
    std::vector<Node*> starts;
    if (file.m_TopNode)
        starts.push_back(file.m_TopNode);
    scene.root = walker.BuildGroup(starts, &file, -1, scene.name);
    walker.Finish();
    return scene;
}

// Counts placements rather than groups, so a shared group counts once for each place it hangs in:
// a root with two children sharing a group of three leaves gives 1 + 2 + 6 = 9. Sharing can
// multiply that enormously, so counting stops at `limit`, and a result equal to it means "at
// least".
std::int64_t CountNodes(const Scene& scene, std::int64_t limit) {
    std::int64_t count = 0;
    std::vector<int> stack{scene.root};
    while (!stack.empty() && count < limit) {
        const int g = stack.back();
        stack.pop_back();
        ++count;
        // A child without a group still counts as a node but has nothing below it.
        if (g < 0)
            continue;
        for (const Child& c : scene.groups[static_cast<std::size_t>(g)].children)
            stack.push_back(c.group);
    }
    return count;
}

} // namespace bridge
