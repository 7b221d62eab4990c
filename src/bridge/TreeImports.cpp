/*
 * Carries out the tree panel's two imports, a model into a 3DO and a picture into a mip. Both
 * settle the path, check that the target can take the change, convert the input and hand back an
 * edit for the caller to apply. Nothing here changes the 3DO's tree or the mip's bytes by applying
 * that edit, though a model import does write its texture files first.
 */
#include "bridge/TreeImports.h"

#include "bridge/ImportModel.h"
#include "bridge/MipEncode.h"
#include "bridge/Picture.h"
#include "documents/ImportEdits.h"
#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/MemberLookup.h"
#include "foundations/Log.h"
#include "images/Mip.h"
#include "model3do/C3do.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A given path is used as it is, without a dialog. Null when the host has no file dialogs or the
// dialog returns no path.
std::optional<std::string> Choose(std::optional<std::string> path, const char* filter) {
    if (path)
        return path;
    if (!Host().fileDialogs)
        return std::nullopt;
    FileDialogRequest request;
    request.filter = filter;
    return Host().fileDialogs->Run(request);
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    AtomicFileWriter out(path);
    if (out.IsOpen()) {
        out.Stream().write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
        out.Stream().flush();
        // Commit is reached only if the stream is still good after the flush, so a short write is
        // reported and not committed.
        if (out.Stream() && out.Commit())
            return true;
    }
    ShowMessage(StrFormat("Cannot write %s", path.c_str()));
    return false;
}
} // namespace

std::unique_ptr<CEdit> ImportModelFromTree(C3do& file, std::optional<std::string> path) {
    path = Choose(std::move(path), kMeshFilter);
    if (!path)
        return nullptr;
    file.Load(1);
    // A tree declined or unreadable is written back as its bytes were, without the object.
    if (!file.m_Loaded || !file.m_TreeRead || !file.m_Root || file.m_Variant == 2) {
        ShowMessage("Import Model needs the 3DO's node tree: open the file with its tree");
        return nullptr;
    }
    const fs::path folder = file.LookupFolder();
    ImportModelOptions options;
    // Tells the importer which texture names to avoid: those in the 3DO's string table, in its
    // archive, or present as a .mip in the folder. The error code keeps fs::exists from throwing;
    // a failed check counts as not taken.
    options.nameTaken = [&file, &folder](const std::string& name) {
        // A name the file has already stands for a mip of its own, found or not.
        for (int i = 0; i < file.StringCount(); ++i)
            if (file.StringEntryName(i) == name)
                return true;
        if (file.m_Dat && file.m_Dat->FindMip(name))
            return true;
        std::error_code ec;
        return !folder.empty() && fs::exists(folder / (name + ".mip"), ec);
    };
    ImportedEdit imported = ImportModelInto(file, *path, options);
    if (!imported.edit) {
        ShowMessage("Cannot import " + imported.imported.error);
        return nullptr;
    }
    for (const std::string& line : imported.imported.report.Lines())
        LogErr() << "Import Model: " << line << std::endl;
    // Tested before the first write, as the mips below need a folder. A model without textures
    // passes even without one.
    if (!imported.imported.textures.empty() && folder.empty()) {
        ShowMessage("Cannot write the textures: the 3DO file has no folder");
        return nullptr;
    }
    // The mips are written before the edit is returned, and a failed write gives up the edit, so
    // the caller never gets one whose textures could not be written.
    for (const ImportedTexture& t : imported.imported.textures) {
        const std::string mip = (folder / (t.name + ".mip")).string();
        if (!WriteBytes(mip, t.mip))
            return nullptr;
        LogOut() << "Import Model: wrote " << mip
                 << (file.m_Dat ? " (add it to the track to see it there)" : "") << std::endl;
    }
    return std::move(imported.edit);
}

std::unique_ptr<CEdit> ReplaceTextureFromTree(CMip& mip, const PaletteColours& palette,
                                              std::optional<std::string> path) {
    mip.Load(1);
    // The current image supplies the width and height used below, so a mip without one cannot be
    // replaced.
    if (mip.m_Image.IsEmpty() || mip.m_Variant == MipVariant::Hollo) {
        ShowMessage("File Cannot be Loaded");
        return nullptr;
    }
    path = Choose(std::move(path), kPictureFilter);
    if (!path)
        return nullptr;
    std::string error;
    std::optional<RgbaPicture> picture = ReadPicture(*path, error);
    if (!picture) {
        ShowMessage("Cannot read " + error);
        return nullptr;
    }
    MipEncodeOptions options;
    // Keeps the mip's own format where it can be written, otherwise uses format 2.
    options.format = IsWritableMipFormat(mip.m_Format) ? mip.m_Format : 2;
    options.palette = palette;
    options.width = mip.m_Image.Width();
    options.height = mip.m_Image.Height();
    std::vector<std::uint8_t> bytes = EncodeMip(*picture, options, error);
    // An empty result is the encoder's failure signal, with the reason in `error`.
    if (bytes.empty()) {
        ShowMessage("Cannot make the texture: " + error);
        return nullptr;
    }
    return std::make_unique<CReplaceMipEdit>("Replace Texture", mip, std::move(bytes));
}
