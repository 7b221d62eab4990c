/*
 * Two commands that turn outside art into 3DO and mip files: one takes a mesh to a 3DO with its
 * textures as mips, the other takes a PNG picture to a single mip. Each registration binds its
 * options to a shared struct and leaves a callback that does the work once the command is parsed.
 * A callback makes its whole output in memory and only then hands it to WriteAll, so a failed
 * conversion touches no output file. The result goes back through ctx.status, and messages go to
 * the error log.
 */
#include "Commands.h"

#include "archive/Dat.h"
#include "bridge/ImportModel.h"
#include "bridge/MipEncode.h"
#include "bridge/Picture.h"
#include "documents/FileKinds.h"
#include "foundations/AtomicFile.h"
#include "foundations/Log.h"
#include "images/PaletteFile.h"
#include "model3do/C3do.h"

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Only the text is lowered, so the suffix must be passed in lower case: "TRACK.DAT" matches
// ".dat", but nothing matches ".DAT".
bool EndsWith(std::string text, const std::string& suffix) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size test has to come first: with a text shorter than the suffix the unsigned
    // subtraction would wrap and compare would throw.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The files of one import, written only once all of them are made; each goes to a temporary
// name and is renamed into place.
bool WriteAll(const std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>>& files,
              const char* command) {
    // Each pass of the first loop either adds one writer or returns, so writers[i] belongs to
    // files[i] when the second loop commits.
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    for (const auto& [path, bytes] : files) {
        auto writer = std::make_unique<AtomicFileWriter>(path);
        if (!writer->IsOpen()) {
            LogErr() << command << ": cannot open " << path << " for writing : "
                     << writer->ErrorText() << std::endl;
            return false;
        }
        writer->Stream().write(reinterpret_cast<const char*>(bytes->data()),
                               static_cast<std::streamsize>(bytes->size()));
        // Flushing here brings out a write error, such as a full disk, while no file has yet been
        // renamed into place.
        writer->Stream().flush();
        if (!writer->Stream()) {
            LogErr() << command << ": cannot write " << path << std::endl;
            return false;
        }
        writers.push_back(std::move(writer));
    }
    // Commits run in list order, so when one fails the files before it are already in place.
    // Callers choose the order with that in mind.
    for (std::size_t i = 0; i < writers.size(); ++i)
        if (!writers[i]->Commit()) {
            LogErr() << command << ": cannot write " << files[i].first << " : "
                     << writers[i]->ErrorText() << std::endl;
            return false;
        }
    return true;
}

// A palette file of red, green, blue triples, or the first .pal member of an archive.
bool LoadPalette(const std::string& source, PaletteColours& colours) {
    // The built-in colours are just a starting value: entries past count are cut off at the end
    // and do not reach the caller.
    std::array<Rgb, 256> palette = BuiltInPalette();
    std::size_t count = 0;
    auto fromBytes = [&](const std::string& bytes) {
        // Only whole triples count, and at most 256 of them: 768 bytes give 256 colours, while 50
        // bytes give 16 and the last two bytes are dropped.
        count = std::min<std::size_t>(bytes.size() / 3, 256);
        for (std::size_t i = 0; i < count; ++i)
            palette[i] = {static_cast<std::uint8_t>(bytes[3 * i]),
                          static_cast<std::uint8_t>(bytes[3 * i + 1]),
                          static_cast<std::uint8_t>(bytes[3 * i + 2])};
    };
    if (EndsWith(source, ".dat")) {
        CDat archive(CreateFileForName);
        if (!archive.Open(source)) {
            LogErr() << "import-image: cannot open " << source << std::endl;
            return false;
        }
        CRavolaFile* member = nullptr;
        for (int i = 0; i < archive.GetCount() && !member; ++i)
            if (CRavolaFile* m = archive.GetMember(i); m && EndsWith(m->m_Name, ".pal"))
                member = m;
        if (!member) {
            LogErr() << "import-image: " << source << " holds no palette (.pal member)"
                     << std::endl;
            return false;
        }
        std::ostringstream bytes;
        member->CopyRawTo(bytes);
        fromBytes(bytes.str());
    } else {
        std::error_code ec;
        if (!fs::is_regular_file(source, ec) || !ImportPalette(source, palette)) {
            LogErr() << "import-image: cannot open the palette " << source << std::endl;
            return false;
        }
        // ImportPalette fills the array, but the number of colours to keep is taken from the file
        // size, by the same three bytes a colour as for an archive member.
        count = std::min<std::uintmax_t>(fs::file_size(source, ec) / 3, 256);
    }
    // A .pal member shorter than three bytes holds no whole triple and ends here.
    if (count == 0) {
        LogErr() << "import-image: the palette " << source << " holds no colour" << std::endl;
        return false;
    }
    // The caller's palette is changed only at this point, so every failure above leaves it as it
    // was. A 48 byte source makes it 16 entries long.
    colours.assign(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(count));
    return true;
}

// Splits at the first 'x', so "64x32" gives width 64 and height 32. The outputs may already have
// changed when the result is false, so a caller must not use them then.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    // stoi throws when a half does not begin with a number or does not fit an int, which is how
    // "x64" and "64x" come to be refused.
    try {
        width = std::stoi(text.substr(0, x));
        height = std::stoi(text.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// The callback runs after this function has returned. Its copy of opts keeps alive the fields the
// options write into, while ctx is held by reference and must outlive the parsing.
void RegisterImportModel(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string mesh, output;
        double tolerance = ImportModelOptions{}.mergeTolerance;
        // Not a mip format but the mark for "choose for each picture"; the range check on the
        // option starts at -1 to let it through.
        int format = -1;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "import-model", "Import a mesh (glTF/GLB, OBJ, FBX, DAE, 3DS, PLY, ...) as a 3DO object; "
                        "its textures become mips beside it");
    cmd->add_option("MESH", opts->mesh, "The mesh file")->required();
    cmd->add_option("-o,--output", opts->output, "The 3DO file to write")->required();
    cmd->add_option("--merge", opts->tolerance,
                    "Points of an object closer than this (metres) become one (default 0.0001)");
    cmd->add_option("--texture-format", opts->format,
                    "Mip format of the textures, 0-5 (default: the one that holds each picture "
                    "exactly where one does, else 2)")
        ->check(CLI::Range(-1, 5));
    cmd->callback([opts, &ctx] {
        ImportModelOptions options;
        options.mergeTolerance = opts->tolerance;
        options.texture.format = opts->format;
        ImportedModel imported = ImportModel(opts->mesh, options);
        if (!imported.model) {
            LogErr() << "import-model: " << imported.error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // The report is logged before anything is written, so it is seen even when the writing
        // fails.
        for (const std::string& line : imported.report.Lines())
            LogErr() << "import-model: " << line << std::endl;
        std::string error;
        std::vector<std::uint8_t> bytes = WriteImportedModel(*imported.model, error);
        // An empty result is the sign of failure, with the reason left in error.
        if (bytes.empty()) {
            LogErr() << "import-model: " << error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // The mips go beside the 3DO: for a texture "body", "out/car.3do" gives "out/body.mip". A
        // bare "car.3do" has an empty parent path and gives "body.mip" in the current directory.
        const fs::path folder = fs::path(opts->output).parent_path();
        // The entries point at the bytes without owning them, so imported and bytes must stay
        // alive and unchanged until WriteAll is done.
        std::vector<std::pair<std::string, const std::vector<std::uint8_t>*>> files;
        for (const ImportedTexture& t : imported.textures)
            files.push_back({(folder / (t.name + ".mip")).string(), &t.mip});
        // The 3DO goes last because WriteAll renames in order: it takes its place only after the
        // mips have taken theirs.
        files.push_back({opts->output, &bytes});
        if (!WriteAll(files, "import-model")) {
            ctx.status = kExitFailed;
            return;
        }
        for (const auto& [path, data] : files)
            LogErr() << "import-model: wrote " << path << std::endl;
        ctx.status = kExitOk;
    });
}

void RegisterImportImage(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string picture, output, palette, size;
        int format = 2;
        bool single = false;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "import-image", "Make a PNG picture into a mip texture, quantised to the track's palette");
    cmd->add_option("PICTURE", opts->picture, "The PNG picture")->required();
    cmd->add_option("-o,--output", opts->output, "The mip file to write")->required();
    cmd->add_option("--palette", opts->palette,
                    "track.pal (red, green, blue triples) or ARCHIVE.dat (its .pal member); "
                    "default the built-in palette");
    cmd->add_option("--format", opts->format,
                    "Mip format: 0 or 1 (16 colours), 2 (palette, default), 3, 4 or 5 (direct)")
        ->check(CLI::Range(0, 5));
    cmd->add_option("--size", opts->size, "WxH of the mip (default the picture's)");
    cmd->add_flag("--single-level", opts->single, "Write the first level only");
    cmd->callback([opts, &ctx] {
        // When --size or --palette is not given, the matching fields keep the defaults of
        // MipEncodeOptions.
        MipEncodeOptions options;
        options.format = opts->format;
        options.levels = !opts->single;
        // A malformed size is a usage error and is settled before any file is read; the failures
        // after it end with kExitFailed.
        if (!opts->size.empty() && !ParseSize(opts->size, options.width, options.height)) {
            LogErr() << "import-image: --size wants WxH, e.g. 64x64" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        if (!opts->palette.empty() && !LoadPalette(opts->palette, options.palette)) {
            ctx.status = kExitFailed;
            return;
        }
        std::string error;
        std::optional<RgbaPicture> picture = ReadPicture(opts->picture, error);
        if (!picture) {
            LogErr() << "import-image: " << error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        std::vector<std::uint8_t> bytes = EncodeMip(*picture, options, error);
        if (bytes.empty()) {
            LogErr() << "import-image: " << error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // The braced list is a temporary that lasts until the call returns, which is as long as
        // WriteAll needs it.
        ctx.status = WriteAll({{opts->output, &bytes}}, "import-image") ? kExitOk : kExitFailed;
    });
}
} // namespace

void RegisterImportCommands(CLI::App& app, CliContext& ctx) {
    RegisterImportModel(app, ctx);
    RegisterImportImage(app, ctx);
}
