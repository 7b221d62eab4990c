#pragma once

// The one mapping between the game's axes and glTF's. The game's models are right-handed with
// z up, in metres; glTF is right-handed with y up, in metres, and its front faces +z. So
// game (x, y, z) is glTF (x, z, -y), and glTF (X, Y, Z) is game (X, -Z, Y): a quarter turn
// about x, no scaling, no mirroring (windings and normals keep their sense).
struct AxisVector {
    double x = 0, y = 0, z = 0;
    bool operator==(const AxisVector&) const = default;
};

constexpr AxisVector GameToGltf(AxisVector game) {
    return {game.x, game.z, -game.y};
}

constexpr AxisVector GltfToGame(AxisVector gltf) {
    return {gltf.x, -gltf.z, gltf.y};
}
