#pragma once

#include "bridge/Quantise.h"

#include <memory>
#include <optional>
#include <string>

class C3do;
class CEdit;
class CMip;

// The tree panel's imports, without the window. Each asks for its file with the host's open
// dialog (unless a path is given), reports what it could not bring in on the error log, and
// returns the one edit the caller does through the file's document (null when nothing is to
// change, after a message saying why).

// "Import Model...": the mesh as a new object of the 3DO. Its textures are written as mips
// into the folder the 3DO finds them in (beside a lone file, beside an archive), never over a
// mip of that name; each is logged.
std::unique_ptr<CEdit> ImportModelFromTree(C3do& file,
                                           std::optional<std::string> path = std::nullopt);

// "Replace Texture...": the picture, resized to the mip's sizes and made in its format (its
// 16 colours, the palette, or its direct colours), with its levels.
std::unique_ptr<CEdit> ReplaceTextureFromTree(CMip& mip, const PaletteColours& palette,
                                              std::optional<std::string> path = std::nullopt);

inline constexpr const char* kMeshFilter =
    "3D Models (*.glb;*.gltf;*.obj;*.fbx;*.dae;*.3ds;*.ply)|*.glb;*.gltf;*.obj;*.fbx;*.dae;*.3ds;"
    "*.ply|All Files (*.*)|*.*|";
inline constexpr const char* kPictureFilter = "PNG Pictures (*.png)|*.png|All Files (*.*)|*.*|";
