/*
 * Encodes a Scene as one glTF model on a stream, text or binary. WriteGltf refuses oversized
 * trees, then adds pictures, materials and meshes in scene order, so the scene's indices serve as
 * glTF indices unchanged. Builder gathers the vertex, index and picture bytes meanwhile and hands
 * out provisional view numbers; Finish lays out the buffer and makes them real, so it must run
 * once, after the last mesh. Placements are then expanded into nodes, and the PNGs of a text
 * export are returned to the caller for writing.
 */
#include "GltfWriter.h"

#include "TextureToPng.h"

#include <tiny_gltf.h>

#include <cctype>
#include <cstring>
#include <limits>
#include <sstream>

namespace bridge {
namespace {

// A tree that expands past this many nodes (shared groups repeated) is refused rather than
// written at any size.
constexpr std::int64_t kNodeLimit = 4'000'000;

// The picture's file name is the model's choice, never the writer's default.
bool KeepUri(const std::string*, const std::string*, const tinygltf::Image*, bool, std::string*,
             void*) {
    return false;
}

// The buffer: every mesh's positions in one view, their u/v in a second, the indices in a
// third, each picture in a view of its own; few views keep the JSON small.
class Builder {
public:
    explicit Builder(tinygltf::Model& model) : m_Model(model) {}

    // Returns the picture's place in the list that Finish gives back, not a buffer view index.
    int Picture(std::vector<std::uint8_t>&& png) {
        m_Pictures.push_back(std::move(png));
        return static_cast<int>(m_Pictures.size() - 1);
    }

    // One mesh's vertices: the accessors of its positions and (when any is textured) u/v.
    std::pair<int, int> Vertices(const Mesh& mesh) {
        std::size_t count = 0;
        bool textured = false;
        for (const Primitive& p : mesh.primitives) {
            count += p.positions.size();
            textured |= !p.uvs.empty();
        }
        // Index of the mesh's first vertex in the shared array, at three floats per vertex; times
        // 12 bytes it gives the accessor's offset.
        const std::size_t first = m_Positions.size() / 3;
        // glTF requires bounds on a position accessor. They are taken after the axis change and
        // the narrowing to float, so they match the stored values exactly. The upper bound starts
        // from `lowest` because a double's `min` is the smallest positive value, which would be
        // wrong for negative coordinates.
        double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max()};
        double hi[3] = {std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest(),
                        std::numeric_limits<double>::lowest()};
        for (const Primitive& p : mesh.primitives) {
            for (const Vec3& v : p.positions) {
                const Vec3 g = GameToGltf(v);
                for (int i = 0; i < 3; ++i) {
                    const float f = static_cast<float>(g[static_cast<std::size_t>(i)]);
                    m_Positions.push_back(f);
                    lo[i] = std::min<double>(lo[i], f);
                    hi[i] = std::max<double>(hi[i], f);
                }
            }
            // Once one primitive has u/v, every vertex of the mesh needs an entry, since one index
            // addresses both arrays.
            if (textured) {
                for (const auto& uv : p.uvs)
                    m_Uvs.insert(m_Uvs.end(), {uv[0], uv[1]});
                // Corners of untextured polygons beside textured ones: u/v of no picture.
                m_Uvs.resize(m_Uvs.size() + (p.positions.size() - p.uvs.size()) * 2, 0.0f);
            }
        }
        tinygltf::Accessor a;
        a.bufferView = kPositions;
        a.byteOffset = first * 12;
        a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        a.type = TINYGLTF_TYPE_VEC3;
        a.count = count;
        a.minValues.assign(lo, lo + 3);
        a.maxValues.assign(hi, hi + 3);
        const int positions = Add(std::move(a));
        int uvs = -1;
        if (textured) {
            tinygltf::Accessor t;
            t.bufferView = kUvs;
            // Counted back from the end, because untextured meshes add no u/v and the two arrays
            // drift apart: after an untextured mesh of 4 vertices, a textured one of 3 has its
            // positions at byte 48 but its u/v at (3 - 3) * 8 = 0.
            t.byteOffset = (m_Uvs.size() / 2 - count) * 8;
            t.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
            t.type = TINYGLTF_TYPE_VEC2;
            t.count = count;
            uvs = Add(std::move(t));
        }
        return {positions, uvs};
    }

    // The values count from the mesh's first vertex, not from the start of the buffer, since the
    // position accessor already carries that offset.
    int Indices(const std::vector<std::uint32_t>& indices) {
        tinygltf::Accessor a;
        a.bufferView = kIndices;
        a.byteOffset = m_Indices.size() * 4;
        a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        a.type = TINYGLTF_TYPE_SCALAR;
        a.count = indices.size();
        m_Indices.insert(m_Indices.end(), indices.begin(), indices.end());
        return Add(std::move(a));
    }

    // Lays the views out in the one buffer (only those with bytes: an empty view is invalid)
    // and points the accessors at them; the pictures' views, in order.
    std::vector<int> Finish() {
        std::vector<unsigned char> data;
        auto view = [&](const void* bytes, std::size_t size, int target, int stride) {
            if (size == 0)
                return -1;
            // Pads to a multiple of four, the alignment glTF needs for floats and 32-bit indices.
            // A PNG can have any length: if the data ends at byte 10, the next view starts at 12.
            while (data.size() % 4)
                data.push_back(0);
            tinygltf::BufferView v;
            v.buffer = 0;
            v.byteOffset = data.size();
            v.byteLength = size;
            v.target = target;
            v.byteStride = stride;
            const auto* p = static_cast<const unsigned char*>(bytes);
            data.insert(data.end(), p, p + size);
            m_Model.bufferViews.push_back(std::move(v));
            return static_cast<int>(m_Model.bufferViews.size() - 1);
        };
        // The order must match kPositions, kUvs and kIndices, which index this array. The vertex
        // views carry a stride because several accessors can share them; a stride or target of 0
        // means none.
        const int views[3] = {
            view(m_Positions.data(), m_Positions.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER, 12),
            view(m_Uvs.data(), m_Uvs.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER, 8),
            view(m_Indices.data(), m_Indices.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, 0)};
        // Replaces the provisional number with the real view index; a second run would look up
        // numbers already replaced.
        for (auto& a : m_Model.accessors)
            a.bufferView = views[a.bufferView];
        std::vector<int> pictures;
        for (const auto& png : m_Pictures)
            pictures.push_back(view(png.data(), png.size(), 0, 0));
        if (!data.empty()) {
            tinygltf::Buffer buffer;
            buffer.data = std::move(data);
            m_Model.buffers.push_back(std::move(buffer));
        }
        return pictures;
    }

    static constexpr int kPositions = 0, kUvs = 1, kIndices = 2;

private:
    int Add(tinygltf::Accessor&& a) {
        m_Model.accessors.push_back(std::move(a));
        return static_cast<int>(m_Model.accessors.size() - 1);
    }

    tinygltf::Model& m_Model;
    std::vector<float> m_Positions, m_Uvs;
    std::vector<std::uint32_t> m_Indices;
    std::vector<std::vector<std::uint8_t>> m_Pictures;
};

// Polygons as triangle fans from their first corner, in their own order (the winding kept);
// lines as pairs.
std::vector<std::uint32_t> IndicesOf(const Primitive& p, std::uint32_t first) {
    std::vector<std::uint32_t> out;
    // Face sizes {4, 3} with `first` at 10 give 10 11 12, 10 12 13, then 14 15 16. A polygon of
    // fewer than three corners adds no triangle but still moves `first` past its corners. Writing
    // `k + 1 < n` keeps an unsigned size of 0 from wrapping.
    for (std::uint32_t n : p.faceSizes) {
        if (p.kind == PrimitiveKind::Lines) {
            for (std::uint32_t k = 0; k < n; ++k)
                out.push_back(first + k);
        } else {
            for (std::uint32_t k = 1; k + 1 < n; ++k) {
                out.push_back(first);
                out.push_back(first + k);
                out.push_back(first + k + 1);
            }
        }
        first += n;
    }
    return out;
}

std::vector<double> ToVector(const Mat4& m) {
    return std::vector<double>(m.begin(), m.end());
}

bool IsIdentity(const Mat4& m) {
    return m == IdentityMatrix();
}

} // namespace

// With base `yard`, a texture `wall 2` becomes `yard_wall_2.png`; at index 5, with an earlier
// texture of the same name, it becomes `yard_wall_2_5.png`.
std::string TextureFileName(const std::string& baseName, const Scene& scene, int texture) {
    const std::string& raw = scene.textures[static_cast<std::size_t>(texture)].name;
    std::string name;
    for (char c : raw)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    // Two textures of one name (a mip and a sprite) get their index too.
    for (int i = 0; i < texture; ++i)
        if (scene.textures[static_cast<std::size_t>(i)].name == raw)
            return baseName + "_" + name + "_" + std::to_string(texture) + ".png";
    return baseName + "_" + name + ".png";
}

bool WriteGltf(const Scene& scene, bool binary, const std::string& baseName, std::ostream& output,
               std::vector<OutputFile>& beside, std::string& error) {
    // Counting to one past the limit tells a tree of exactly 4,000,000 nodes, which passes, from a
    // larger one.
    if (CountNodes(scene, kNodeLimit + 1) > kNodeLimit) {
        error = "the node tree places more than " + std::to_string(kNodeLimit) +
                " nodes, more than an export writes";
        return false;
    }
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Stradel";
    Builder b(model);

    std::vector<OutputFile> pictures;
    for (std::size_t t = 0; t < scene.textures.size(); ++t) {
        std::vector<std::uint8_t> png;
        if (!TextureToPng(scene.textures[t], png, error))
            return false;
        tinygltf::Image image;
        image.name = scene.textures[t].name;
        image.mimeType = "image/png";
        if (binary) {
            image.bufferView = b.Picture(std::move(png)); // a view once the buffer is laid out
        } else {
            image.uri = TextureFileName(baseName, scene, static_cast<int>(t));
            pictures.push_back({image.uri, std::string(png.begin(), png.end())});
        }
        model.images.push_back(std::move(image));
        tinygltf::Texture texture;
        texture.source = static_cast<int>(t);
        texture.sampler = 0;
        model.textures.push_back(texture);
    }
    if (!scene.textures.empty()) {
        tinygltf::Sampler sampler; // the view's texture: repeated, smoothed
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        model.samplers.push_back(sampler);
    }

    for (const Material& m : scene.materials) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.pbrMetallicRoughness.baseColorFactor = {
            ByteToLinear(m.colour[0]), ByteToLinear(m.colour[1]), ByteToLinear(m.colour[2]), 1.0};
        // glTF's default metallic factor is 1, which would shade every surface as metal.
        mat.pbrMetallicRoughness.metallicFactor = 0;
        mat.pbrMetallicRoughness.roughnessFactor = 1;
        if (m.texture >= 0)
            mat.pbrMetallicRoughness.baseColorTexture.index = m.texture;
        // The view draws both faces of every polygon.
        mat.doubleSided = true;
        model.materials.push_back(std::move(mat));
    }

    for (const Mesh& mesh : scene.meshes) {
        tinygltf::Mesh out;
        out.name = mesh.name;
        // The primitives share the mesh's vertices, each with its own indices.
        const auto [positions, uvs] = b.Vertices(mesh);
        // Restarts at 0 for each mesh and advances by positions. A primitive's `faceSizes` must
        // add up to its number of positions, or its indices would miss its own vertices.
        std::uint32_t first = 0;
        for (const Primitive& p : mesh.primitives) {
            tinygltf::Primitive prim;
            prim.mode =
                p.kind == PrimitiveKind::Lines ? TINYGLTF_MODE_LINE : TINYGLTF_MODE_TRIANGLES;
            prim.material = p.material;
            prim.attributes["POSITION"] = positions;
            if (uvs >= 0 && !p.uvs.empty()) // only where a picture is mapped
                prim.attributes["TEXCOORD_0"] = uvs;
            prim.indices = b.Indices(IndicesOf(p, first));
            first += static_cast<std::uint32_t>(p.positions.size());
            out.primitives.push_back(std::move(prim));
        }
        model.meshes.push_back(std::move(out));
    }
    const std::vector<int> pictureViews = b.Finish();
    for (auto& image : model.images)
        if (binary)
            image.bufferView = pictureViews[static_cast<std::size_t>(image.bufferView)];

    // The groups expanded into nodes: a group placed twice gives two nodes of one mesh.
    struct Pending {
        int group;
        int node;
    };
    // The vertices are already in glTF's axes, so a placement has to be converted as well: a shift
    // of (1, 2, 3) in the game becomes (1, 3, -2). An identity is left out, being glTF's default,
    // and a group without geometry passes on mesh -1, which means none.
    auto makeNode = [&](const std::string& name, const Mat4& matrix, int group) {
        tinygltf::Node n;
        n.name = name;
        if (!IsIdentity(matrix))
            n.matrix = ToVector(GameMatrixToGltf(matrix));
        if (group >= 0)
            n.mesh = scene.groups[static_cast<std::size_t>(group)].mesh;
        model.nodes.push_back(std::move(n));
        return static_cast<int>(model.nodes.size() - 1);
    };
    // The root is the first node made and so has index 0, which the scene's node list below relies
    // on. An explicit stack keeps deep trees off the call stack.
    std::vector<Pending> stack{{scene.root, makeNode(scene.name, IdentityMatrix(), scene.root)}};
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        if (p.group < 0)
            continue;
        for (const Child& c : scene.groups[static_cast<std::size_t>(p.group)].children) {
            const int node = makeNode(c.name, c.matrix, c.group);
            // The parent is looked up by index after makeNode, whose push_back may move the nodes
            // in memory.
            model.nodes[static_cast<std::size_t>(p.node)].children.push_back(node);
            stack.push_back({c.group, node});
        }
    }
    tinygltf::Scene s;
    s.name = scene.name;
    s.nodes.push_back(0);
    model.scenes.push_back(s);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(KeepUri, nullptr);
    // The third argument asks for indented JSON, the fourth for the binary container.
    if (!writer.WriteGltfSceneToStream(&model, output, !binary, binary) || !output) {
        error = "the glTF writer failed";
        return false;
    }
    // Handed over only on success; a failed call leaves `beside` as it was.
    beside = std::move(pictures);
    return true;
}

} // namespace bridge
