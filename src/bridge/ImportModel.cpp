/*
 * Turns a mesh file read by Assimp into an object of a 3DO model. ImportModel builds a new model
 * around it and ImportModelInto wraps it as an edit of an open one; both go through ReadInto,
 * which checks the scene and runs one Importer over it. The walk goes down the scene's nodes,
 * hands on what a transform node cannot hold, and bakes that remainder into the points of the
 * meshes. Materials and textures are converted on first use and then looked up. Mips and report
 * counts land in the ImportedModel along the way, while handles are collected and made after the
 * walk.
 */
#include "bridge/ImportModel.h"

#include "bridge/AxisMapping.h"
#include "bridge/ImportFrames.h"
#include "bridge/ObjectBuilder.h"
#include "bridge/Picture.h"
#include "demo/ModelBuilder.h"
#include "documents/ImportEdits.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Section.h"
#include "model3do/Selectors.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Imported objects are drawn with the class of buildings and other objects.
constexpr std::int32_t kObjectDisplayClass = 3;
// A node holds at most this many children; more go into groups below it.
constexpr std::size_t kMaxGroupChildren = 1000;
// Assimp stores a matrix by rows, so a1, b1 and c1 each begin four values in a row, the fourth of
// them the translation (a4, b4, c4). The bottom row is dropped, which loses nothing as long as the
// matrix is affine.
Affine FromAssimp(const aiMatrix4x4& m) {
    Affine a;
    const ai_real* rows[3] = {&m.a1, &m.b1, &m.c1};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            a.m[i][j] = rows[i][j];
        a.t[i] = rows[i][3];
    }
    return a;
}

// A name the string table and an archive can both hold: at most 8 letters, digits, '_' or '-'
// (so that NAME.mip is a member name of 12 characters), lower case.
std::string TextureNameFor(const std::string& wanted, std::set<std::string>& taken,
                           const std::function<bool(const std::string&)>& takenElsewhere) {
    // Works on the file name without folder and extension: "Brick Wall 01.PNG" gives "brickwal",
    // the space being skipped and the rest cut at 8.
    std::string base;
    for (char ch : fs::path(wanted).stem().string()) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char can
        // have for letters outside ASCII.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '_' || c == '-')
            base += static_cast<char>(std::tolower(c));
        if (base.size() == 8)
            break;
    }
    if (base.empty())
        base = "texture";
    base = base.substr(0, 8);
    std::string name = base;
    // The number replaces the end of a full-length name, so the result stays within 8 characters:
    // "brickwal" becomes "brickwa1", and with n = 10 "brickw10". A shorter name just grows, "wood"
    // to "wood1". Without a takenElsewhere function, just the names of this import count.
    for (int n = 1; taken.count(name) || (takenElsewhere && takenElsewhere(name)); ++n) {
        const std::string suffix = std::to_string(n);
        name = base.substr(0, 8 - suffix.size()) + suffix;
    }
    taken.insert(name);
    return name;
}

// Starting from 1 makes a side of zero or less come out as 1. A side of 100 gives 64, and 300
// gives 256 because of the cap.
int PowerOfTwoAtMost(int side) {
    int p = 1;
    while (p * 2 <= std::min(side, kMaxTextureSide))
        p *= 2;
    return p;
}

// Material colours are linear (glTF's factors, and what the exports write in the other
// formats); the game's colour bytes are what the screen shows.
std::int32_t ColourWord(const aiColor4D& c) {
    auto byte = [](float v) { return static_cast<std::int32_t>(bridge::LinearToByte(v)); };
    // Red goes to bits 16 to 23, green to 8 to 15, blue to the low byte, and alpha is dropped. A
    // word of at most 254 means no red, no green and blue below 255: blue 16 becomes 0xFF000010,
    // while full blue, 255, is left as it is.
    std::int32_t word = (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
    // Words 0 to 254 select the polygon palette; the fourth byte keeps a colour a colour.
    if (word <= 254)
        word |= static_cast<std::int32_t>(0xFF000000u);
    return word;
}

// One instance serves one import: the handle list, the caches and the polygon count are filled by
// Run and not reset. The scene, the options and the result are held by reference and must outlive
// it.
class Importer {
public:
    Importer(const aiScene& scene, const fs::path& folder, const ImportModelOptions& options,
             ImportedModel& out, C3do& target)
        : m_Scene(scene), m_Folder(folder), m_Options(options), m_Out(out), m_Builder(target) {}

    NewObject Run() {
        m_ToGame = AxisMap(true);
        m_ToGltf = AxisMap(false);
        Node* root = m_Builder.Make<NodeFour>(nullptr);
        // The unit scale enters as if a parent had left it over, so it reaches the moves of the
        // nodes and the points without a node of its own. With a unit of one centimetre, a move of
        // 250 becomes 2.5.
        AddNode(*m_Scene.mRootNode, root, FileUnits(), true);
        for (const auto& [name, node] : m_Handles)
            m_Builder.Handle(name, node);
        return m_Builder.Take(root);
    }

    // Meaningful after Run. ReadInto takes zero to mean that nothing usable was left, whatever
    // groups were built.
    std::size_t PolygonCount() const { return m_PolygonCount; }

private:
    struct Material {
        std::int32_t colour = 0;
        std::string texture; // the string-table name, empty for none
        int width = 0, height = 0; // the texture's mip
    };

    // Metres per unit of the file. FBX files say how many centimetres their unit is; the
    // other formats count in metres (or the importer has already scaled them).
    Affine FileUnits() const {
        Affine scale;
        // Metadata is read by its stored type, so a factor kept as a float fails the first Get and
        // is found by the second. A factor of 2.54 (inches) gives a scale of 0.0254; an absent,
        // zero or negative one leaves the scale at 1.
        double centimetres = 0;
        if (m_Scene.mMetaData && m_Scene.mMetaData->Get("UnitScaleFactor", centimetres) &&
            centimetres > 0)
            for (int i = 0; i < 3; ++i)
                scale.m[i][i] = centimetres / 100.0;
        else if (float f = 0; m_Scene.mMetaData &&
                              m_Scene.mMetaData->Get("UnitScaleFactor", f) && f > 0)
            for (int i = 0; i < 3; ++i)
                scale.m[i][i] = f / 100.0;
        return scale;
    }

    // Looks through the whole subtree, so a node without faces of its own is kept when something
    // below it has some, while branches of just cameras, lights or empty meshes bring in nothing.
    bool HasMesh(const aiNode& node) const {
        for (unsigned i = 0; i < node.mNumMeshes; ++i)
            if (m_Scene.mMeshes[node.mMeshes[i]]->mNumFaces)
                return true;
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (HasMesh(*node.mChildren[i]))
                return true;
        return false;
    }

    // `pending` is what the parent's transform node could not hold (scale, shear, mirror),
    // in the game's axes; it goes into this node's transform.
    void AddNode(const aiNode& node, Node* parent, const Affine& pending, bool isRoot) {
        if (!HasMesh(node))
            return;
        // The node's matrix works in the file's axes. Going to those axes, applying it and coming
        // back gives the same motion for points already in the game's axes, which is how AddMesh
        // hands them on.
        const Affine local = m_ToGame * FromAssimp(node.mTransformation) * m_ToGltf;
        // The parent's remainder is the outer step, so it stands on the left; swapped, a parent's
        // scale would not stretch the child's offset.
        const Affine whole = pending * local;
        const Mat3 rotation = RotationOf(whole.m);
        Affine rest; // R^T times the linear part: what points and children still need
        // Since the transpose undoes a rotation, whole.m equals rotation times rest.m. A quarter
        // turn with a scale of 2 leaves 2 on the diagonal of rest. A mirror stays in rest too,
        // because RotationOf gives a right-handed result. The translation of rest stays zero, as
        // the transform node takes it.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rest.m[i][j] = rotation[0][i] * whole.m[0][j] + rotation[1][i] * whole.m[1][j] +
                               rotation[2][i] * whole.m[2][j];
        Node* top = parent;
        // Offsets up to 1e-12 are taken as rounding noise, so a node that neither moves nor turns
        // gets no transform node.
        const bool moves = std::abs(whole.t[0]) > 1e-12 || std::abs(whole.t[1]) > 1e-12 ||
                           std::abs(whole.t[2]) > 1e-12 || !NearlyIdentity(rotation);
        Node* group;
        if (moves) {
            auto* transform = m_Builder.Make<NodeD>(parent);
            transform->m_X = whole.t[0];
            transform->m_Y = whole.t[1];
            transform->m_Z = whole.t[2];
            EulerAngles(rotation, transform->m_A, transform->m_B, transform->m_C);
            // Even a uniform scale is not put here: it travels on in rest, and setting it here as
            // well would apply it twice.
            transform->m_Scale = 1;
            group = m_Builder.Make<NodeFour>(transform);
            top = transform;
        } else if (isRoot) {
            group = parent; // the model's root group is the root node's group
        } else {
            group = m_Builder.Make<NodeFour>(parent);
            top = group;
        }
        const std::string name = node.mName.C_Str();

        std::vector<unsigned> meshes;
        for (unsigned i = 0; i < node.mNumMeshes; ++i)
            if (m_Scene.mMeshes[node.mMeshes[i]]->mNumFaces)
                meshes.push_back(node.mMeshes[i]);
        std::vector<const aiNode*> children;
        for (unsigned i = 0; i < node.mNumChildren; ++i)
            if (HasMesh(*node.mChildren[i]))
                children.push_back(node.mChildren[i]);
        // The total is settled first because Slots decides by it whether to split; the two loops
        // below take exactly one slot for each mesh and child counted here.
        Slots slots(m_Builder, group, meshes.size() + children.size());
        // One merger serves all meshes of the node, so corners where two of its meshes meet can
        // share a point. Child nodes get their own, as their points lie in another frame.
        PointMerger points(m_Builder, m_Options.mergeTolerance);
        for (unsigned meshIndex : meshes)
            AddMesh(*m_Scene.mMeshes[meshIndex], slots.Next(), rest, points, name);
        for (const aiNode* child : children)
            AddNode(*child, slots.Next(), rest, false);
        // Handles are written in order, each with the records below it not yet written, so
        // one inside another must come first. A root holding meshes itself is an object (a
        // glTF scene of one object); other roots are the file's own frame.
        if ((!isRoot || !meshes.empty()) && !name.empty())
            m_Handles.push_back({name, top});
    }

    // Hands out the parents of a group's entries: the group itself, or groups of at most
    // kMaxGroupChildren below it when there are more.
    class Slots {
    public:
        // `total` must be the number of Next calls that follow. With 2500 entries the group gets
        // three groups below it, holding 1000, 1000 and 500.
        Slots(ObjectBuilder& builder, Node* group, std::size_t total)
            : m_Builder(builder), m_Group(group), m_Split(total > kMaxGroupChildren) {}
        Node* Next() {
            if (!m_Split)
                return m_Group;
            // A new group is made when an entry needs it, not when the last one fills up, so
            // exactly 2000 entries leave no empty third group.
            if (!m_Current || m_Used == kMaxGroupChildren) {
                m_Current = m_Builder.Make<NodeFour>(m_Group);
                m_Used = 0;
            }
            ++m_Used;
            return m_Current;
        }

    private:
        ObjectBuilder& m_Builder;
        Node* m_Group;
        bool m_Split;
        Node* m_Current = nullptr;
        std::size_t m_Used = 0;
    };

    // Corners are vertex numbers of the Assimp mesh, not point numbers, because texture
    // coordinates belong to the vertex; `index` in AddMesh leads from one to the other.
    struct Face {
        std::vector<unsigned> corners;
        bool split = false; // a triangle of a larger face
    };

    // Two triangles in a row that are one planar, convex quad fanned from its first corner
    // (as glTF, which has only triangles, holds a quad) come in as that quad.
    std::vector<Face> JoinQuads(const aiMesh& mesh, const std::vector<std::int32_t>& index,
                                const std::vector<Face>& faces) const {
        // Two vertices count as one corner when they merged into the same point and their first
        // texture coordinates are exactly equal. Along a texture seam they differ, and joining
        // would lose one of the two pairs.
        auto same = [&](unsigned a, unsigned b) {
            if (index[a] != index[b])
                return false;
            if (!mesh.HasTextureCoords(0))
                return true;
            return mesh.mTextureCoords[0][a] == mesh.mTextureCoords[0][b];
        };
        auto at = [&](unsigned c) {
            const aiVector3D& v = mesh.mVertices[c];
            return std::array<double, 3>{v.x, v.y, v.z};
        };
        auto sub = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return std::array<double, 3>{a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        };
        auto cross = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                         a[0] * b[1] - a[1] * b[0]};
        };
        auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        // Accepts (a, b, c) followed by (a, c, d), which becomes a, b, c, d. Triangles of a split
        // face are refused, so they stay the triangles the report speaks of.
        auto joinable = [&](const Face& f, const Face& g) {
            if (f.split || g.split || f.corners.size() != 3 || g.corners.size() != 3)
                return false;
            const unsigned a = f.corners[0], b = f.corners[1], c = f.corners[2];
            if (!same(a, g.corners[0]) || !same(c, g.corners[1]))
                return false;
            // The fourth corner has to be a new point; otherwise two triangles back to back would
            // pass as a quad that folds onto itself.
            const unsigned d = g.corners[2];
            if (index[d] == index[a] || index[d] == index[b] || index[d] == index[c])
                return false;
            const std::array<double, 3> q[4] = {at(a), at(b), at(c), at(d)};
            // The length of this normal is twice the area of the first triangle. Zero means its
            // corners lie on a line, which gives no plane to test against and would divide by zero
            // below.
            const auto normal = cross(sub(q[1], q[0]), sub(q[2], q[0]));
            const double area = std::sqrt(dot(normal, normal));
            if (area == 0)
                return false;
            // Planar: d within a millionth of the quad's size from the first triangle's plane.
            const double size = std::sqrt(std::max(dot(sub(q[2], q[0]), sub(q[2], q[0])),
                                                   dot(sub(q[3], q[1]), sub(q[3], q[1]))));
            // The dot product over the normal's length is the distance of d from the plane. With a
            // longer diagonal of 2, d may be off by 0.000002.
            if (std::abs(dot(normal, sub(q[3], q[0]))) / area > 1e-6 * size)
                return false;
            // Convex: every corner turns the same way as the first.
            for (int k = 0; k < 4; ++k) {
                // Takes the turn between two edges in a row. A straight corner gives zero and is
                // refused as well, so such a pair stays two triangles.
                const auto turn = cross(sub(q[(k + 1) % 4], q[k]), sub(q[(k + 2) % 4], q[(k + 1) % 4]));
                if (dot(turn, normal) <= 0)
                    return false;
            }
            return true;
        };
        std::vector<Face> out;
        // One pass, each triangle used once: four triangles fanned from a, making a flat convex
        // hexagon a to f, become the quads a b c d and a d e f.
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (i + 1 < faces.size() && joinable(faces[i], faces[i + 1])) {
                const Face& f = faces[i];
                out.push_back({{f.corners[0], f.corners[1], f.corners[2], faces[i + 1].corners[2]}});
                ++i;
                continue;
            }
            out.push_back(faces[i]);
        }
        return out;
    }

    void AddMesh(const aiMesh& mesh, Node* parent, const Affine& rest, PointMerger& points,
                 const std::string& nodeName) {
        const Material& material = MaterialOf(mesh.mMaterialIndex);
        bool textured = !material.texture.empty();
        const bool hasUv = mesh.HasTextureCoords(0);
        // A texture cannot be placed without coordinates, so the mesh goes on as an untextured one
        // and keeps the material's colour.
        if (textured && !hasUv) {
            m_Out.report.Count(import_note::kNoTexCoords, mesh.mNumFaces);
            textured = false;
        }
        Node* top;
        Node* group;
        if (textured) {
            // The texture's name sits on a selector above the polygons' group, and that selector,
            // being the top node of the mesh, is what the mesh's handle names.
            auto* selector = m_Builder.Make<NodeSelection5>(parent, -1);
            selector->m_StringOffset = m_Builder.String(material.texture);
            selector->m_DisplayClass = kObjectDisplayClass;
            group = m_Builder.Make<NodeFour>(selector);
            top = selector;
        } else {
            group = m_Builder.Make<NodeFour>(parent);
            top = group;
        }
        const std::string meshName = mesh.mName.C_Str();
        // Exporters often give mesh and node the same name; the node's handle then covers both.
        // This one is pushed before the node's, which keeps inner handles ahead of outer ones.
        if (!meshName.empty() && meshName != nodeName)
            m_Handles.push_back({meshName, top});

        std::vector<std::int32_t> index(mesh.mNumVertices);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            const aiVector3D& v = mesh.mVertices[i];
            // Axes first, then the remainder, because rest is expressed in the game's axes. The
            // vertices go in whether or not a face uses them, so index[i] is valid for each vertex
            // number of the mesh.
            const std::array<double, 3> game = m_ToGame.Apply({v.x, v.y, v.z});
            index[i] = points.Add(rest.Apply(game));
        }
        // Faces first, so that the groups below the mesh can be laid out for their count.
        std::vector<Face> faces;
        std::int64_t large = 0;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            const unsigned n = face.mNumIndices;
            if (n < 3) {
                m_Out.report.Count(import_note::kPointsAndLines);
                continue;
            }
            // Fanned from the first corner: six corners give (0,1,2), (0,2,3), (0,3,4) and
            // (0,4,5). The report counts the face once, not its four triangles.
            if (n > static_cast<unsigned>(kMaxImportedPolygonVertices)) {
                ++large;
                for (unsigned k = 1; k + 1 < n; ++k)
                    faces.push_back(
                        {{face.mIndices[0], face.mIndices[k], face.mIndices[k + 1]}, true});
                continue;
            }
            faces.push_back({std::vector<unsigned>(face.mIndices, face.mIndices + n)});
        }
        // A count of zero would still add a line to the report, so it is made just when there is
        // something to tell.
        if (large)
            m_Out.report.Count(import_note::kLargeFaces, large);
        std::vector<Face> kept;
        for (Face& face : faces) {
            // Corners merged into one point leave the polygon once.
            std::vector<unsigned> corners;
            // Drops a corner that falls on the same point as the one before it: points 5, 5, 7, 9
            // leave the triangle 5, 7, 9. Vertex numbers out of range are skipped too.
            for (unsigned c : face.corners)
                if (c < mesh.mNumVertices &&
                    (corners.empty() || index[corners.back()] != index[c]))
                    corners.push_back(c);
            // The polygon is closed, so its end is also compared with its start: 5, 7, 9, 5
            // becomes 5, 7, 9, while 5, 7, 5 shrinks to two corners and is left out.
            while (corners.size() > 1 && index[corners.back()] == index[corners.front()])
                corners.pop_back();
            if (corners.size() < 3) {
                m_Out.report.Count(import_note::kDegenerate);
                continue;
            }
            kept.push_back({corners, face.split});
        }
        // Joining comes after the merging because it compares merged points, and because a
        // collapsed face between two triangles would keep them from being neighbours.
        kept = JoinQuads(mesh, index, kept);
        // A file whose u/v count in pixels (variant 1) gets them so.
        const bool pixels = m_Builder.File().m_Variant == 1;
        // The size is that of the mip, not of the source picture: u = 0.5 on a mip 256 wide
        // becomes 128. Untextured materials have size 0, but their polygons take no coordinates.
        const float uScale = pixels ? static_cast<float>(material.width) : 1.0f;
        const float vScale = pixels ? static_cast<float>(material.height) : 1.0f;
        m_Builder.Fan(group, 0, static_cast<std::int64_t>(kept.size()),
                      [&](Node* at, std::int64_t i) {
                          const Face& face = kept[static_cast<std::size_t>(i)];
                          const auto n = static_cast<std::int32_t>(face.corners.size());
                          NodePolygon* p;
                          if (textured)
                              p = m_Builder.Make<NodePolygonTexture81f>(at);
                          else
                              p = m_Builder.Make<NodePolygonFlat81b>(at);
                          p->Allocate(n);
                          p->m_Colour = material.colour;
                          for (std::int32_t k = 0; k < n; ++k) {
                              const unsigned c = face.corners[static_cast<std::size_t>(k)];
                              // The position comes from the merged point, the texture coordinates
                              // below from the vertex itself, so one point can carry different
                              // coordinates in different polygons.
                              p->Vertices()[k] = index[c];
                              if (textured) {
                                  p->U()[k] = mesh.mTextureCoords[0][c].x * uScale;
                                  // Assimp's v runs up from the bottom and is turned over here:
                                  // 0.25 becomes 0.75, or 48 in pixels on a mip 64 high.
                                  p->V()[k] = (1.0f - mesh.mTextureCoords[0][c].y) * vScale;
                              }
                          }
                          ++m_PolygonCount;
                      });
    }

    // Each material is converted once, on its first mesh. The reference stays valid while others
    // are added, since a std::map does not move its entries.
    const Material& MaterialOf(unsigned materialIndex) {
        auto it = m_Materials.find(materialIndex);
        if (it != m_Materials.end())
            return it->second;
        Material m;
        // This light grey stands when the material index is out of range or the material has
        // neither a base colour nor a diffuse one, as a failed Get leaves the value alone.
        aiColor4D colour(0.8f, 0.8f, 0.8f, 1.0f);
        if (materialIndex < m_Scene.mNumMaterials) {
            const aiMaterial& mat = *m_Scene.mMaterials[materialIndex];
            if (mat.Get(AI_MATKEY_BASE_COLOR, colour) != AI_SUCCESS)
                mat.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
            aiString path;
            if (mat.GetTexture(aiTextureType_BASE_COLOR, 0, &path) == AI_SUCCESS ||
                mat.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS)
                m.texture = TextureFor(path.C_Str(), mat.GetName().C_Str(), m.width, m.height);
        }
        m.colour = ColourWord(colour);
        return m_Materials.emplace(materialIndex, m).first->second;
    }

    // The string-table name of the texture at `path`, made into a mip once; empty when it
    // cannot be read.
    std::string TextureFor(const std::string& path, const std::string& materialName, int& width,
                           int& height) {
        // Failures are remembered as well, with an empty name, so a picture that several materials
        // share is tried and reported once.
        auto known = m_Textures.find(path);
        if (known != m_Textures.end()) {
            width = known->second.width;
            height = known->second.height;
            return known->second.name;
        }
        std::string error;
        std::optional<RgbaPicture> picture;
        std::string wanted = path;
        if (const aiTexture* embedded = m_Scene.GetEmbeddedTexture(path.c_str())) {
            // In Assimp a height of 0 marks a compressed picture, whose mWidth is then its length
            // in bytes. Otherwise pcData holds mWidth times mHeight texels.
            if (embedded->mHeight == 0) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(embedded->pcData);
                picture = DecodePng(std::vector<std::uint8_t>(bytes, bytes + embedded->mWidth),
                                    error);
            } else if (PictureSizeAllowed(embedded->mWidth, embedded->mHeight)) {
                RgbaPicture p(static_cast<int>(embedded->mWidth),
                              static_cast<int>(embedded->mHeight));
                // Copied by member because a texel lies in memory as blue, green, red, alpha,
                // while the picture wants red first.
                for (unsigned i = 0; i < embedded->mWidth * embedded->mHeight; ++i) {
                    const aiTexel& t = embedded->pcData[i];
                    p.rgba[4 * i] = t.r;
                    p.rgba[4 * i + 1] = t.g;
                    p.rgba[4 * i + 2] = t.b;
                    p.rgba[4 * i + 3] = t.a;
                }
                picture = std::move(p);
            }
            // The path of an embedded texture may be just a reference such as "*0", which makes a
            // poor name, so the stored file name or else the material's name is used.
            const std::string original = embedded->mFilename.C_Str();
            wanted = !original.empty() ? original : materialName;
        } else {
            std::string file = path;
            // Files written on Windows may hold backslashes, which other systems do not take as
            // separators.
            std::replace(file.begin(), file.end(), '\\', '/');
            fs::path p(file);
            if (p.is_relative())
                p = m_Folder / p;
            picture = ReadPicture(p.string(), error);
        }
        std::string name;
        if (picture) {
            MipEncodeOptions mip = m_Options.texture;
            // Both sides must be given for the caller's size to count. Otherwise each side is
            // rounded down by itself: 300 x 200 becomes 256 x 128.
            if (mip.width <= 0 || mip.height <= 0) {
                mip.width = PowerOfTwoAtMost(picture->width);
                mip.height = PowerOfTwoAtMost(picture->height);
            }
            // The format is chosen for the picture at its final size, since resizing can bring in
            // colours that the original lacks.
            if (mip.format < 0)
                mip.format = ExactMipFormat(Resize(*picture, mip.width, mip.height));
            std::vector<std::uint8_t> bytes = EncodeMip(*picture, mip, error);
            if (!bytes.empty()) {
                // The name is taken once the mip exists, so a picture that fails does not use one
                // up.
                name = TextureNameFor(wanted, m_TakenNames, m_Options.nameTaken);
                m_Out.textures.push_back({name, std::move(bytes)});
                width = mip.width;
                height = mip.height;
            }
        }
        if (name.empty())
            m_Out.report.Count(import_note::kUnreadableTexture);
        m_Textures[path] = {name, width, height};
        return name;
    }

    const aiScene& m_Scene;
    fs::path m_Folder;
    const ImportModelOptions& m_Options;
    ImportedModel& m_Out;
    ObjectBuilder m_Builder;
    Affine m_ToGame, m_ToGltf;
    std::map<unsigned, Material> m_Materials;
    struct Texture {
        std::string name;
        int width = 0, height = 0;
    };
    std::map<std::string, Texture> m_Textures;
    std::set<std::string> m_TakenNames;
    // Filled children first, since AddNode adds its own entry after its children are done; Run
    // must keep this order.
    std::vector<std::pair<std::string, Node*>> m_Handles;
    std::size_t m_PolygonCount = 0;
};
} // namespace

namespace {
// The mesh file read and made into a new object of `target`; nullopt with the reason in
// out.error.
std::optional<NewObject> ReadInto(C3do& target, const std::string& path,
                                  const ImportModelOptions& options, ImportedModel& out) {
    // With an error code the check does not throw. Folders and unreadable files end here with a
    // plain message, before Assimp sees them.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary)) {
        out.error = "cannot open " + path;
        return std::nullopt;
    }
    // Owns the scene, which is freed with it on return, so the new object must not keep pointers
    // into it.
    Assimp::Importer importer;
    // Points and lines come through as they are, so that they can be counted.
    const aiScene* scene = importer.ReadFile(path, 0);
    auto failed = [&] {
        std::string reason = importer.GetErrorString();
        out.error = path + ": " + (reason.empty() ? "not a mesh file the importer knows" : reason);
        return std::nullopt;
    };
    if (!scene || !scene->mRootNode)
        return failed();
    std::size_t faces = 0;
    // Assimp counts points and lines as faces too, so a file of nothing but lines passes this test
    // and is caught by the polygon count after the walk.
    for (unsigned i = 0; i < scene->mNumMeshes; ++i)
        faces += scene->mMeshes[i] ? scene->mMeshes[i]->mNumFaces : 0;
    if (faces == 0) {
        out.error = path + " holds no triangle or quad to import";
        return std::nullopt;
    }
    // Every index the walk follows is checked here.
    scene = importer.ApplyPostProcessing(aiProcess_ValidateDataStructure);
    if (!scene)
        return failed();
    if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) {
        out.error = path + ": the file is incomplete";
        return std::nullopt;
    }
    Importer importing(*scene, fs::path(path).parent_path(), options, out, target);
    NewObject object = importing.Run();
    // Textures are converted before the faces of a mesh are looked at, so some may exist although
    // no polygon came through; they are cleared because nothing names them.
    if (importing.PolygonCount() == 0) {
        out.error = path + " holds no triangle or quad to import";
        out.textures.clear();
        return std::nullopt;
    }
    return object;
}
} // namespace

// The model is moved into the result last, so a failed read returns it null with the reason in
// `error`. The header and the four sections are set up before the object is read.
ImportedModel ImportModel(const std::string& path, const ImportModelOptions& options) {
    ImportedModel out;
    auto model = std::make_unique<C3do>();
    model->m_Name = fs::path(path).stem().string() + ".3do";
    std::memcpy(model->m_Header.data(), "4OD3", 4);
    for (const char* tag : {"SZYX", "NRTS", "MIRP", "DNAH"}) {
        auto* section = new Section(model.get());
        section->Init(tag, 0);
        model->m_Sections.Add(section);
    }
    std::optional<NewObject> object = ReadInto(*model, path, options, out);
    if (!object)
        return out;
    // Uses the same edit as an import into an open file, but applies it at once and does not keep
    // it.
    CAddObjectEdit("Import Model", *model, std::move(*object)).Apply();
    out.model = std::move(model);
    return out;
}

// Hands the edit back unapplied, so putting the object in is left to the caller. On failure the
// edit is null, with the reason in imported.error.
ImportedEdit ImportModelInto(C3do& file, const std::string& path,
                             const ImportModelOptions& options) {
    ImportedEdit result;
    std::optional<NewObject> object = ReadInto(file, path, options, result.imported);
    if (!object)
        return result;
    result.edit = std::make_unique<CAddObjectEdit>("Import Model", file, std::move(*object));
    return result;
}

std::vector<std::uint8_t> WriteImportedModel(C3do& model, std::string& error) {
    std::ostringstream bytes;
    std::ostringstream log;
    bool written;
    {
        // Catches what the writer logs, as WriteModel itself returns just true or false. The inner
        // block ends the capture before the text is read.
        ScopedLogs logs(log);
        written = WriteModel(model, bytes);
    }
    if (!written) {
        error = log.str();
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        if (error.empty())
            error = "the 3DO writer failed";
        return {};
    }
    const std::string s = bytes.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}
