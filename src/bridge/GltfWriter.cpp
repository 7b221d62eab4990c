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

class Builder {
public:
    explicit Builder(tinygltf::Model& model) : m_Model(model) { m_Model.buffers.emplace_back(); }

    std::vector<unsigned char>& Data() { return m_Model.buffers[0].data; }

    int View(const void* bytes, std::size_t size, int target) {
        auto& data = Data();
        while (data.size() % 4)
            data.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = data.size();
        view.byteLength = size;
        view.target = target;
        const auto* p = static_cast<const unsigned char*>(bytes);
        data.insert(data.end(), p, p + size);
        m_Model.bufferViews.push_back(view);
        return static_cast<int>(m_Model.bufferViews.size() - 1);
    }

    int Accessor(const void* bytes, std::size_t count, int componentType, int type, int target,
                 std::size_t elementSize) {
        tinygltf::Accessor a;
        a.bufferView = View(bytes, count * elementSize, target);
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        m_Model.accessors.push_back(a);
        return static_cast<int>(m_Model.accessors.size() - 1);
    }

    int Positions(const std::vector<Vec3>& positions) {
        std::vector<float> xyz;
        xyz.reserve(positions.size() * 3);
        std::vector<double> lo(3, std::numeric_limits<double>::max()),
            hi(3, std::numeric_limits<double>::lowest());
        for (const Vec3& p : positions) {
            const Vec3 g = GameToGltf(p);
            for (int i = 0; i < 3; ++i) {
                const float f = static_cast<float>(g[static_cast<std::size_t>(i)]);
                xyz.push_back(f);
                lo[static_cast<std::size_t>(i)] =
                    std::min<double>(lo[static_cast<std::size_t>(i)], f);
                hi[static_cast<std::size_t>(i)] =
                    std::max<double>(hi[static_cast<std::size_t>(i)], f);
            }
        }
        int a = Accessor(xyz.data(), positions.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER, 12);
        m_Model.accessors[static_cast<std::size_t>(a)].minValues = lo;
        m_Model.accessors[static_cast<std::size_t>(a)].maxValues = hi;
        return a;
    }

    int Uvs(const std::vector<std::array<float, 2>>& uvs) {
        return Accessor(uvs.data(), uvs.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2,
                        TINYGLTF_TARGET_ARRAY_BUFFER, 8);
    }

    int Indices(const std::vector<std::uint32_t>& indices) {
        return Accessor(indices.data(), indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                        TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, 4);
    }

private:
    tinygltf::Model& m_Model;
};

// Polygons as triangle fans from their first corner, in their own order (the winding kept);
// lines as pairs.
std::vector<std::uint32_t> IndicesOf(const Primitive& p) {
    std::vector<std::uint32_t> out;
    std::uint32_t first = 0;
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
    return m == Identity();
}

} // namespace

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

bool WriteGltf(const Scene& scene, bool binary, const std::string& baseName,
               std::vector<OutputFile>& files, std::string& error) {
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
            image.bufferView = b.View(png.data(), png.size(), 0);
            model.bufferViews.back().target = 0;
        } else {
            image.uri = TextureFileName(baseName, scene, static_cast<int>(t));
            pictures.push_back({image.uri, std::move(png)});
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
        for (const Primitive& p : mesh.primitives) {
            tinygltf::Primitive prim;
            prim.mode =
                p.kind == PrimitiveKind::Lines ? TINYGLTF_MODE_LINE : TINYGLTF_MODE_TRIANGLES;
            prim.material = p.material;
            prim.attributes["POSITION"] = b.Positions(p.positions);
            if (!p.uvs.empty())
                prim.attributes["TEXCOORD_0"] = b.Uvs(p.uvs);
            prim.indices = b.Indices(IndicesOf(p));
            out.primitives.push_back(std::move(prim));
        }
        model.meshes.push_back(std::move(out));
    }

    // The groups expanded into nodes: a group placed twice gives two nodes of one mesh.
    struct Pending {
        int group;
        int node;
    };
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
    std::vector<Pending> stack{{scene.root, makeNode(scene.name, Identity(), scene.root)}};
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        if (p.group < 0)
            continue;
        for (const Child& c : scene.groups[static_cast<std::size_t>(p.group)].children) {
            const int node = makeNode(c.name, c.matrix, c.group);
            model.nodes[static_cast<std::size_t>(p.node)].children.push_back(node);
            stack.push_back({c.group, node});
        }
    }
    tinygltf::Scene s;
    s.name = scene.name;
    s.nodes.push_back(0);
    model.scenes.push_back(s);
    model.defaultScene = 0;
    if (model.buffers[0].data.empty())
        model.buffers.clear();

    tinygltf::TinyGLTF writer;
    writer.SetImageWriter(KeepUri, nullptr);
    std::ostringstream out;
    if (!writer.WriteGltfSceneToStream(&model, out, !binary, binary)) {
        error = "the glTF writer failed";
        return false;
    }
    const std::string text = out.str();
    files.clear();
    files.push_back({"", std::vector<std::uint8_t>(text.begin(), text.end())});
    for (auto& p : pictures)
        files.push_back(std::move(p));
    return true;
}

} // namespace bridge
