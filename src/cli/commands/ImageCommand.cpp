/*
 * Writes the decoded picture of one image file, or the texture made from it, as a PNG. LoadTarget
 * finds and loads the file, from an archive or on its own, and the callback checks its kind and
 * gathers RGB rows from the top down. The PNG is encoded completely in memory before WithOutput
 * opens the output, so a file that cannot be read or encoded leaves an existing output untouched.
 */
#include "Commands.h"
#include "Documents.h"
#include "PngWriter.h"

#include "archive/Dat.h"
#include "documents/FileKinds.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "images/ImageOf.h"
#include "images/Mip.h"
#include "images/Texture.h"

#include <filesystem>

namespace {
// The file the target names, loaded: a member of an archive or a file of its own.
CRavolaFile* LoadTarget(const FileTarget& target, std::unique_ptr<CDat>& archive,
                        std::unique_ptr<CRavolaFile>& lone) {
    // The returned pointer is borrowed: a member belongs to archive and a file of its own to lone.
    // The caller must keep both alive while it uses the result.
    if (!target.member.empty()) {
        archive = std::make_unique<CDat>(CreateFileForName);
        if (!archive->Open(target.path)) {
            LogCannotOpen(target.path);
            return nullptr;
        }
        CRavolaFile* member = archive->FindMember(target.member);
        if (!member) {
            LogErr() << "No member " << target.member << " in " << target.path << std::endl;
            return nullptr;
        }
        member->Load(1);
        return member;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(target.path, ec)) {
        LogCannotOpen(target.path);
        return nullptr;
    }
    std::string path = AbsolutePath(target.path);
    lone = CreateFileForName(path);
    lone->m_Name = path;
    // A failed load still returns the object, with m_Loaded false. The callback can then tell a
    // file of the wrong kind from one that could not be read.
    lone->m_Loaded = lone->LoadFromPath(path);
    return lone.get();
}
} // namespace

void RegisterImageCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file;
        std::string output;
        bool texture = false;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd =
        app.add_subcommand("image", "Write the decoded image of a mip, pbf or srb file as a PNG");
    cmd->add_option("FILE", opts->file, "A .mip, .pbf or .srb file, or ARCHIVE.dat:MEMBER")
        ->required();
    cmd->add_option("-o,--output", opts->output, "The PNG file")->required();
    cmd->add_flag("--texture", opts->texture,
                  "Write the 128 x 128 texture made from the image instead");
    cmd->callback([opts, &ctx] {
        FileTarget target = ParseTarget(opts->file);
        // Both owners are declared here because file and the image taken from it are used until
        // the pixels have been copied.
        std::unique_ptr<CDat> archive;
        std::unique_ptr<CRavolaFile> lone;
        CRavolaFile* file = LoadTarget(target, archive, lone);
        if (!file) {
            ctx.status = kExitFailed;
            return;
        }
        const std::int32_t kind = file->m_Kind;
        // The kind is tested before the load result, so a file of the wrong type is a usage error
        // even if it could not be read.
        if (kind != KIND_MIP && kind != KIND_PBF && kind != KIND_SRB) {
            LogErr() << "image: " << opts->file << " is not a mip, pbf or srb file" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        // Null covers both a file that did not load and one for which DecodedImageOf returns
        // nothing.
        CMip* image = file->m_Loaded ? DecodedImageOf(*file) : nullptr;
        if (!image) {
            LogErr() << "image: " << opts->file << " could not be read" << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        int width = image->m_Image.Width(), height = image->m_Image.Height();
        std::vector<std::uint8_t> rgb;
        if (opts->texture) {
            // The texture is kept bottom row first, as it is uploaded; the picture is upright.
            const auto& tex = image->TexturePixels();
            width = height = kTextureSize;
            // Three bytes per pixel make a row of 384 bytes for a texture 128 pixels wide. The
            // loop starts at r = 127 with bytes 48768 to 49151, the top row, and ends with r = 0,
            // the bottom one. r is signed so that the test r >= 0 can end the loop.
            const std::size_t row = 3 * kTextureSize;
            for (int r = kTextureSize - 1; r >= 0; --r)
                rgb.insert(rgb.end(), tex.begin() + static_cast<std::ptrdiff_t>(r * row),
                           tex.begin() + static_cast<std::ptrdiff_t>((r + 1) * row));
        } else if (image->m_Image.IsEmpty()) {
            LogErr() << "image: " << opts->file << " holds no decoded image" << std::endl;
            ctx.status = kExitFailed;
            return;
        } else {
            rgb = image->m_Image.TopDownRgb();
        }
        std::vector<std::uint8_t> png;
        std::string error;
        // From here on rgb has to hold width x height pixels, which is why the texture branch
        // replaces both sizes as well.
        if (!EncodePng(width, height, rgb, png, error)) {
            LogErr() << "image: cannot encode " << opts->output << ": " << error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // WithOutput calls the lambda before it returns, so capturing png by reference is enough.
        // A failed write returns kExitFailed, and WithOutput then skips Commit.
        ctx.status = WithOutput(ctx, opts->output, [&png](std::ostream& out) {
            out.write(reinterpret_cast<const char*>(png.data()),
                      static_cast<std::streamsize>(png.size()));
            return out ? kExitOk : kExitFailed;
        });
    });
}
