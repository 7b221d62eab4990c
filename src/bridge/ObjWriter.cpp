/*
 * Exports a scene as OBJ by building an assimp scene in memory and catching what assimp writes.
 * WriteObj first turns the textures into PNG bytes, then makes materials, one assimp mesh per
 * primitive and a node tree that refers to those meshes by index. MemoryFiles and MemoryStream
 * stand in for the disk, so the finished files are picked out of a map once the export has ended.
 * Each failure returns before `model` or `beside` is touched, so a caller never gets half an
 * export.
 */
#include "ObjWriter.h"

#include "TextureToPng.h"

#include <assimp/Exporter.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <cstring>
#include <map>
#include <memory>

namespace bridge {
namespace {

// Bounds the expanded tree: a group placed many times costs one assimp node for each placement, so
// a small scene can grow very large.
constexpr std::int64_t kNodeLimit = 4'000'000;

// assimp writes through this: every file it opens is kept in memory under its name, so the
// export can put them in place atomically afterwards.
class MemoryStream : public Assimp::IOStream {
public:
    // Holds a reference only; the bytes belong to MemoryFiles::m_Files and outlast the stream.
    explicit MemoryStream(std::vector<std::uint8_t>& bytes) : m_Bytes(bytes) {}
    size_t Read(void*, size_t, size_t) override { return 0; }
    // Appends size * count bytes but returns the number of items, as fwrite does; returning the
    // bytes would look like a wrong count to a caller whenever size is not 1.
    size_t Write(const void* buffer, size_t size, size_t count) override {
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        m_Bytes.insert(m_Bytes.end(), p, p + size * count);
        return count;
    }
    // Writing is append-only, so seeking is refused and the position is always the end of the
    // data, the same value as FileSize.
    aiReturn Seek(size_t, aiOrigin) override { return aiReturn_FAILURE; }
    size_t Tell() const override { return m_Bytes.size(); }
    size_t FileSize() const override { return m_Bytes.size(); }
    void Flush() override {}

private:
    std::vector<std::uint8_t>& m_Bytes;
};

// Keeps the written files by name. m_Files is public because WriteObj reads the results straight
// from it after the export.
class MemoryFiles : public Assimp::IOSystem {
public:
    bool Exists(const char* file) const override { return m_Files.count(file) != 0; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override {
        // Only modes that start with 'w' are served; reading, appending or a null mode gets no
        // stream.
        if (!mode || mode[0] != 'w')
            return nullptr;
        // A std::map does not move its values when others are added, so this reference stays good
        // while further files are opened. A name opened again starts empty.
        auto& bytes = m_Files[file];
        bytes.clear();
        return new MemoryStream(bytes);
    }
    // Deletes the stream alone; the bytes stay in m_Files for WriteObj to collect.
    void Close(Assimp::IOStream* stream) override { delete stream; }

    std::map<std::string, std::vector<std::uint8_t>> m_Files;
};

// Points and node matrices must both go through the glTF conversion: if only one did, the placed
// meshes would end up in the wrong axes.
aiVector3D ToAi(const Vec3& game) {
    const Vec3 g = GameToGltf(game);
    return aiVector3D(static_cast<ai_real>(g[0]), static_cast<ai_real>(g[1]),
                      static_cast<ai_real>(g[2]));
}

aiMatrix4x4 ToAi(const Mat4& game) {
    const Mat4 m = GameMatrixToGltf(game);
    // aiMatrix4x4 is row-major.
    aiMatrix4x4 a;
    // The source is column-major, so row r of column c is at c * 4 + r: the x translation at m[12]
    // (c = 3, r = 0) goes to a[0][3].
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            a[r][c] = static_cast<ai_real>(m[static_cast<std::size_t>(c * 4 + r)]);
    return a;
}

// Builds one assimp mesh from one primitive. The arrays are made with new because the aiMesh frees
// them, and the mesh itself passes to the aiScene. When there are uvs, there must be one for each
// position.
aiMesh* MeshOf(const Primitive& p, const std::string& name) {
    auto* mesh = new aiMesh();
    mesh->mName = aiString(name);
    mesh->mMaterialIndex = static_cast<unsigned>(p.material);
    mesh->mPrimitiveTypes =
        p.kind == PrimitiveKind::Lines ? aiPrimitiveType_LINE : aiPrimitiveType_POLYGON;
    mesh->mNumVertices = static_cast<unsigned>(p.positions.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    for (unsigned i = 0; i < mesh->mNumVertices; ++i)
        mesh->mVertices[i] = ToAi(p.positions[i]);
    if (!p.uvs.empty()) {
        mesh->mTextureCoords[0] = new aiVector3D[mesh->mNumVertices];
        mesh->mNumUVComponents[0] = 2;
        // OBJ counts v from the picture's bottom row.
        for (unsigned i = 0; i < mesh->mNumVertices; ++i)
            mesh->mTextureCoords[0][i] = aiVector3D(p.uvs[i][0], 1 - p.uvs[i][1], 0);
    }
    mesh->mNumFaces = static_cast<unsigned>(p.faceSizes.size());
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    // Faces take their vertices in order with no sharing: sizes 4 and 3 give indices 0 to 3 and
    // then 4 to 6. The sizes must therefore add up to no more than the number of positions.
    unsigned first = 0;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = p.faceSizes[f];
        face.mIndices = new unsigned[face.mNumIndices];
        for (unsigned k = 0; k < face.mNumIndices; ++k)
            face.mIndices[k] = first + k;
        first += face.mNumIndices;
    }
    return mesh;
}

} // namespace

bool WriteObj(const Scene& scene, const std::string& baseName, std::ostream& model,
              std::vector<OutputFile>& beside, std::string& error) {
    // Checked before anything is built. The count is asked for up to one above the limit, so a
    // count that stops there still shows as too large.
    if (CountNodes(scene, kNodeLimit + 1) > kNodeLimit) {
        error = "the node tree places more than " + std::to_string(kNodeLimit) +
                " nodes, more than an export writes";
        return false;
    }
    auto ai = std::make_unique<aiScene>();
    std::vector<OutputFile> pictures;
    // Picture t belongs to texture t; the materials below look up their file name by that index,
    // so none may be skipped or reordered.
    for (std::size_t t = 0; t < scene.textures.size(); ++t) {
        std::vector<std::uint8_t> png;
        if (!TextureToPng(scene.textures[t], png, error))
            return false;
        pictures.push_back({TextureFileName(baseName, scene, static_cast<int>(t)),
                            std::string(png.begin(), png.end())});
    }
    // A material for each of the scene's, and one for a scene without any (assimp wants one).
    ai->mNumMaterials = static_cast<unsigned>(std::max<std::size_t>(1, scene.materials.size()));
    ai->mMaterials = new aiMaterial*[ai->mNumMaterials];
    for (unsigned i = 0; i < ai->mNumMaterials; ++i) {
        auto* mat = new aiMaterial();
        ai->mMaterials[i] = mat;
        // The stand-by material of a scene without any stays blank.
        if (i >= scene.materials.size())
            continue;
        const Material& m = scene.materials[i];
        aiString name(m.name);
        mat->AddProperty(&name, AI_MATKEY_NAME);
        // Linear, as glTF's factor, so both exports give a tool the same colour.
        aiColor3D colour(static_cast<float>(ByteToLinear(m.colour[0])),
                         static_cast<float>(ByteToLinear(m.colour[1])),
                         static_cast<float>(ByteToLinear(m.colour[2])));
        mat->AddProperty(&colour, 1, AI_MATKEY_COLOR_DIFFUSE);
        if (m.texture >= 0) {
            aiString file(pictures[static_cast<std::size_t>(m.texture)].name);
            mat->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
        }
    }
    // One assimp mesh per primitive; a group's mesh is the run of them.
    std::vector<std::pair<unsigned, unsigned>> runs;
    std::vector<aiMesh*> meshes;
    for (const Mesh& mesh : scene.meshes) {
        runs.emplace_back(static_cast<unsigned>(meshes.size()),
                          static_cast<unsigned>(mesh.primitives.size()));
        for (const Primitive& p : mesh.primitives)
            meshes.push_back(MeshOf(p, mesh.name));
    }
    ai->mNumMeshes = static_cast<unsigned>(meshes.size());
    // With no meshes the array still gets one slot, which is not read because mNumMeshes is 0.
    ai->mMeshes = new aiMesh*[std::max<std::size_t>(1, meshes.size())];
    for (std::size_t i = 0; i < meshes.size(); ++i)
        ai->mMeshes[i] = meshes[i];

    // Gives a node the mesh indices of its group: the run {2, 3} becomes 2, 3, 4. Nodes that place
    // the same group share the meshes by index, so no geometry is copied. A negative group, or a
    // group without a mesh, leaves the node bare.
    auto fill = [&](aiNode* node, int group) {
        if (group < 0)
            return;
        const Group& g = scene.groups[static_cast<std::size_t>(group)];
        if (g.mesh >= 0) {
            auto [first, count] = runs[static_cast<std::size_t>(g.mesh)];
            node->mNumMeshes = count;
            node->mMeshes = new unsigned[count];
            for (unsigned k = 0; k < count; ++k)
                node->mMeshes[k] = first + k;
        }
    };
    // A node already made and filled, whose children are still to be added from its group.
    struct Pending {
        aiNode* node;
        int group;
    };
    // The root keeps the identity transform; only children carry a placement matrix.
    ai->mRootNode = new aiNode(scene.name);
    fill(ai->mRootNode, scene.root);
    std::vector<Pending> stack{{ai->mRootNode, scene.root}};
    // An explicit stack keeps a deep tree from using up the call stack. The stack changes only the
    // order of the visits: children keep their order, since each is stored at its own index.
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        if (p.group < 0)
            continue;
        const auto& children = scene.groups[static_cast<std::size_t>(p.group)].children;
        if (children.empty())
            continue;
        p.node->mNumChildren = static_cast<unsigned>(children.size());
        p.node->mChildren = new aiNode*[children.size()];
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto* child = new aiNode(children[i].name);
            child->mParent = p.node;
            child->mTransformation = ToAi(children[i].matrix);
            fill(child, children[i].group);
            p.node->mChildren[i] = child;
            stack.push_back({child, children[i].group});
        }
    }

    // The plain pointer is kept to read m_Files later, which works only while `exporter` is alive;
    // both stay in scope to the end of the function.
    auto* io = new MemoryFiles();
    Assimp::Exporter exporter;
    exporter.SetIOHandler(io); // the exporter owns it from here
    const std::string objName = baseName + ".obj";
    if (exporter.Export(ai.get(), "obj", objName) != AI_SUCCESS) {
        error = std::string("the OBJ writer failed: ") + exporter.GetErrorString();
        return false;
    }
    // The key is the very name passed to Export, so the lookup must use the same string.
    auto obj = io->m_Files.find(objName);
    if (obj == io->m_Files.end()) {
        error = "the OBJ writer wrote no file";
        return false;
    }
    model.write(reinterpret_cast<const char*>(obj->second.data()),
                static_cast<std::streamsize>(obj->second.size()));
    beside.clear();
    // Whatever else assimp wrote, such as the .mtl, goes beside the model, followed by the PNG
    // files under the names the materials use.
    for (auto& [name, bytes] : io->m_Files)
        if (name != objName)
            beside.push_back({name, std::string(bytes.begin(), bytes.end())});
    for (auto& p : pictures)
        beside.push_back(std::move(p));
    return true;
}

} // namespace bridge
