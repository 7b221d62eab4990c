#pragma once

#include "ExportScene.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace bridge {

// A file the export puts in place: its name beside the model (empty for the model) and bytes.
struct OutputFile {
    std::string name;
    std::string bytes;
};

// The scene as glTF 2.0 on `model`: a .glb (binary, PNG textures in its buffer) or a .gltf
// (buffer as a data URI) with the PNGs in `beside`, named "<base>_<texture>.png". False with a
// reason.
bool WriteGltf(const Scene& scene, bool binary, const std::string& baseName, std::ostream& model,
               std::vector<OutputFile>& beside, std::string& error);

// The file name a texture gets beside a .gltf or .obj.
std::string TextureFileName(const std::string& baseName, const Scene& scene, int texture);

} // namespace bridge
