#pragma once

#include "bridge/ImportReport.h"
#include "bridge/MipEncode.h"
#include "documents/Edit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C3do;
class CEdit;

struct ImportModelOptions {
    // Points of one object closer than this (in metres) become one point.
    double mergeTolerance = 1e-4;
    // How textures are made into mips (the size is each picture's own, in powers of two up to
    // kMaxTextureSide, unless given here; format -1: the one that holds the picture exactly,
    // where one does, ExactMipFormat).
    MipEncodeOptions texture = [] {
        MipEncodeOptions o;
        o.format = -1;
        return o;
    }();
    // Whether a texture name is used already (by another mip the file's 3DO would find); such
    // a name gets a number.
    std::function<bool(const std::string&)> nameTaken;
};

constexpr int kMaxTextureSide = 256;
// The most vertices a polygon of the 3DO takes from an import: triangles and quads.
constexpr int kMaxImportedPolygonVertices = 4;

// A texture the model names, made into a mip: `name` is its string-table entry, the file is
// `name` + ".mip".
struct ImportedTexture {
    std::string name;
    std::vector<std::uint8_t> mip;
};

struct ImportedModel {
    std::unique_ptr<C3do> model; // null when nothing could be imported
    std::vector<ImportedTexture> textures;
    ImportReport report;
    std::string error; // why `model` is null
};

// The texts of the report's kinds.
namespace import_note {
inline constexpr const char* kLargeFaces =
    "%lld faces with more than 4 vertices were split into triangles";
inline constexpr const char* kPointsAndLines =
    "%lld point and line primitives were left out (a 3DO polygon has 3 or 4 vertices)";
inline constexpr const char* kNoTexCoords =
    "%lld faces of textured materials have no texture coordinates and came in untextured";
inline constexpr const char* kUnreadableTexture =
    "%lld textures could not be read and their faces came in untextured";
inline constexpr const char* kDegenerate = "%lld faces without area were left out";
} // namespace import_note

// Reads a mesh file of any format the importer knows (glTF/GLB, OBJ, FBX, DAE, 3DS, PLY, …)
// into a variant 0 3DO model named `name`: nodes as groups (a transform node where a node
// moves or turns its content), meshes as groups of polygons under their material's texture,
// node and mesh names as handles, points in the game's axes.
ImportedModel ImportModel(const std::string& path, const ImportModelOptions& options = {});

// The mesh file made into a new object of an open 3DO file ("Import Model..."): the edit that
// puts it in (null when nothing could be imported, with the reason in imported.error), and the
// textures it names, which the caller writes beside the file. imported.model stays null.
struct ImportedEdit {
    std::unique_ptr<CEdit> edit;
    ImportedModel imported;
};
ImportedEdit ImportModelInto(C3do& file, const std::string& path,
                             const ImportModelOptions& options = {});

// The 3DO file's bytes of an imported model (through the model's own writer); empty when the
// writer reports a fault, with it in `error`.
std::vector<std::uint8_t> WriteImportedModel(C3do& model, std::string& error);
