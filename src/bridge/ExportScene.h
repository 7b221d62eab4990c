#pragma once

// What a 3DO file becomes on its way out, independent of the file format: meshes of
// polygons, lines and sprite quads in the game's frame, materials, decoded textures, and a
// node tree whose shared parts are built once (a placed object's group is listed once,
// however often it is placed).

#include "AxisMapping.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class C3do;
struct ViewSettings3d;

namespace bridge {

struct Texture {
    std::string name; // the mip's (or sprite's) base name
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // red, green, blue, top row first
};

struct Material {
    std::string name;
    std::array<std::uint8_t, 3> colour{}; // what the view shows, sRGB bytes
    int texture = -1;                     // index into Scene::textures
};

enum class PrimitiveKind { Polygons, Lines };

// One material's share of a mesh. Polygons keep their vertex order; each corner has its own
// vertex (corners of one point in two polygons differ in u/v and material).
struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Polygons;
    int material = -1;
    std::vector<Vec3> positions;           // game frame, metres
    std::vector<std::array<float, 2>> uvs; // one per position when textured, else empty
    std::vector<std::uint32_t> faceSizes;  // corners per polygon (2 per line)
};

struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
};

// A node placed under a group: its name, its transform in the game's frame (column-major),
// and the group it shows.
struct Child {
    std::string name;
    Mat4 matrix = IdentityMatrix();
    int group = -1;
};

// The content of a node: a mesh of its own geometry (or -1) and the nodes below it.
struct Group {
    int mesh = -1;
    std::vector<Child> children;
};

struct Scene {
    std::string name; // the root node's: the file's base name
    std::vector<Texture> textures;
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    std::vector<Group> groups;
    int root = -1;
    // What the walk met and could not take, one line per kind with its count.
    std::vector<std::string> notes;
};

// The whole tree of the file (every display class, every distance level, sub-objects,
// sprites), or, with `shown`, only what a view with those settings draws.
Scene SceneFrom3do(C3do& file, const ViewSettings3d* shown);

// How many nodes the tree expands to (a group placed twice counts twice); stops at `limit`.
std::int64_t CountNodes(const Scene& scene, std::int64_t limit);

} // namespace bridge
