#pragma once

#include "GltfWriter.h"

namespace bridge {

// The scene as OBJ through assimp: the .obj (every placed node's polygons and lines in world
// coordinates, one object per node), its .mtl and the PNG textures beside them.
bool WriteObj(const Scene& scene, const std::string& baseName, std::ostream& model,
              std::vector<OutputFile>& beside, std::string& error);

} // namespace bridge
