/*
 * Turns a 3DO tree into a Scene, has the glTF or OBJ writer encode it, and places the result on
 * disk through temporary files. ModelFormatOf picks the writer from the extension. The model's
 * bytes go straight to its stream, while the files beside it come back in memory and get writers
 * of their own; commits start once every stream has taken its bytes. Each early return leaves `ok`
 * false with a reason in `error`.
 */
#include "ExportModel.h"

#include "ExportScene.h"
#include "GltfWriter.h"
#include "ObjWriter.h"

#include "foundations/AtomicFile.h"
#include "model3do/C3do.h"

#include <cctype>
#include <filesystem>
#include <memory>

namespace bridge {

const char* const kExportModelFilter =
    "glTF Binary (*.glb)|*.glb|glTF (*.gltf)|*.gltf|Wavefront OBJ (*.obj)|*.obj||";

// Looks at the last extension only: `ROOF.GLB` gives Glb, while a bare `.glb` counts as a name
// without an extension and gives Unknown.
ModelFormat ModelFormatOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".glb")
        return ModelFormat::Glb;
    if (ext == ".gltf")
        return ModelFormat::Gltf;
    if (ext == ".obj")
        return ModelFormat::Obj;
    return ModelFormat::Unknown;
}

ExportResult ExportModel(C3do& file, const std::string& path, const ViewSettings3d* shown) {
    ExportResult result;
    const ModelFormat format = ModelFormatOf(path);
    if (format == ModelFormat::Unknown) {
        result.error = "Cannot export to " + path + ": the name must end in .glb, .gltf or .obj";
        return result;
    }
    const std::filesystem::path target(path);
    const std::string baseName = target.stem().string();
    if (baseName.empty()) {
        result.error = "Cannot export to " + path + ": the file has no name";
        return result;
    }
    // The tree is read on demand; the flag is tested again afterwards because it is what tells
    // here whether Load worked.
    if (!file.m_Loaded)
        file.Load(0);
    if (!file.m_Loaded) {
        result.error = "Cannot export " + file.m_Name + ": the 3do cannot be read";
        return result;
    }
    const Scene scene = SceneFrom3do(file, shown);
    // Every file is written under a temporary name first; the ones beside the model go in
    // place before it, so a model never names a picture that is not there.
    auto failed = [&](const AtomicFileWriter& w) {
        result.error = "Cannot write " + w.Path() + ": " +
                       (w.ErrorText().empty() ? std::string("write failed") : w.ErrorText());
        return result;
    };
    AtomicFileWriter model(path);
    if (!model.IsOpen())
        return failed(model);
    std::vector<OutputFile> beside;
    std::string error;
    const bool made =
        format == ModelFormat::Obj
            ? WriteObj(scene, baseName, model.Stream(), beside, error)
            : WriteGltf(scene, format == ModelFormat::Glb, baseName, model.Stream(), beside, error);
    if (!made) {
        result.error = "Cannot export " + file.m_Name + ": " + error;
        return result;
    }
    // Stream errors stick, so one test after the whole encoding catches a write that failed
    // anywhere in it.
    if (!model.Stream())
        return failed(model);
    // Kept alive until the commits, so that an early return destroys the uncommitted writers.
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    for (const OutputFile& f : beside) {
        auto w = std::make_unique<AtomicFileWriter>((target.parent_path() / f.name).string());
        if (w->IsOpen())
            w->Stream().write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
        if (!w->IsOpen() || !w->Stream())
            return failed(*w); // the writers remove their temporary files
        writers.push_back(std::move(w));
    }
    for (const auto& w : writers)
        if (!w->Commit())
            return failed(*w);
    if (!model.Commit())
        return failed(model);
    // Committed last but listed first, as ExportResult promises.
    result.files.push_back(model.Path());
    for (const auto& w : writers)
        result.files.push_back(w->Path());
    result.notes = scene.notes;
    result.ok = true;
    return result;
}

} // namespace bridge
