#pragma once

#include <string>
#include <vector>

class C3do;
struct ViewSettings3d;

namespace bridge {

enum class ModelFormat { Glb, Gltf, Obj, Unknown };

// By the output's extension (letter case ignored): .glb, .gltf, .obj.
ModelFormat ModelFormatOf(const std::string& path);

// The save dialog's filter of the formats export writes.
extern const char* const kExportModelFilter;

struct ExportResult {
    bool ok = false;
    std::string error;              // why nothing was written
    std::vector<std::string> files; // what was written: the model first, then beside it
    std::vector<std::string> notes; // what the file could not hold, one line per kind
};

// Writes the 3DO's tree as a glTF 2.0 binary (.glb, textures inside), glTF text (.gltf,
// textures as PNG files beside it) or OBJ (.obj with its .mtl and PNGs beside it). With
// `shown`, only what a view with those settings draws. Every file goes to a temporary name
// first; none is put in place unless all were written.
ExportResult ExportModel(C3do& file, const std::string& path, const ViewSettings3d* shown);

} // namespace bridge
