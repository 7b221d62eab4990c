#pragma once

#include <cstdint>

// The images of the tree panel's image list, by what they show. The value is the image's
// index in the list (its bitmap resource is 131 + index); hosts and `stradel tree --images`
// print that number, so the values never change. A byte: every node carries one.
enum class TreeImage : std::uint8_t {
    Object3do = 0, // 3DO files, "All Objects", sub-object nodes
    Value = 1,     // plain value lines, placeholders, sections, most nodes
    NodeGroup = 2, // the groups of the node repository listed by type
    Unused3 = 3,
    File = 4, // documents and generic files
    Camera = 5,
    Record = 6, // planes, normals, handles, SRB value groups
    Mip = 7,
    FlatPolygon = 8,
    Point = 9,
    Unused10 = 10,
    Srb = 11,     // SRB files and sprite nodes
    Picture = 12, // PBF and PCX images
    Sound = 13,
    Trk = 14,
    Unused15 = 15,
    CurvedSection = 16, // a curved track section of Curvature 0 or more
    StraightSection = 17,
    CurvedBackSection = 18, // a curved track section of negative Curvature
    LoadFailed = 19,
    Ini = 20,
    Setup = 21,
    AiLine = 22,
    SetupGears = 23,
    SetupTyres = 24, // tyres and wheels
    SetupFuel = 25,
    SetupBrakes = 26,
    SetupSteering = 27,
    TexturedPolygon = 28,
    Line = 29,
};

constexpr int kTreeImageCount = 30;

constexpr int TreeImageIndex(TreeImage image) {
    return static_cast<int>(image);
}

// The bitmap resource (icon id) of an image, as 2D views draw them.
constexpr int TreeImageIcon(TreeImage image) {
    return 131 + TreeImageIndex(image);
}
