/*
 * Builds a complete demo track on disk from a seed and a scale: an archive, with the track's
 * description files and AI lines beside it. One seeded random source feeds the circuit design,
 * from which the track and then the cameras are built. Each archive member is held as a name with
 * a deferred writer, so its bytes are produced only when the file is written. The members land in
 * a scratch folder with a project text listing them, and CDat then opens that project and writes
 * the archive. A failing step logs its reason and returns false up the chain, and the caller's
 * report is filled only after success.
 */
#include "demo/DemoTrack.h"
#include "documents/FileKinds.h"

#include "ailines/Lp.h"
#include "archive/Dat.h"
#include "archive/PckFile.h"
#include "cameras/Cam.h"
#include "demo/AiLines.h"
#include "demo/CentreLine.h"
#include "demo/Circuit.h"
#include "demo/Demo3do.h"
#include "demo/DemoCameras.h"
#include "demo/DemoObjects.h"
#include "demo/DemoTrk.h"
#include "demo/IniTexts.h"
#include "demo/MipWriter.h"
#include "demo/ModelBuilder.h"
#include "demo/PictureWriters.h"
#include "demo/Random.h"
#include "demo/SmallKinds.h"
#include "demo/Textures.h"
#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
using Writer = std::function<bool(std::ostream&)>;

// The name serves twice: as the file name in the temp folder and as the entry in the project list.
// The writer runs after Members has returned, so whatever it captures must still be alive then.
struct MemberFile {
    std::string name;
    Writer write;
};

// Commit is reached only when the writer returned true, so a writer must report its own failures.
// Each of the three ways to fail logs the path before returning false.
bool WriteFile(const std::string& path, const Writer& write) {
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        LogErr() << "Cannot open " << path << " for writing : " << file.ErrorText() << std::endl;
        return false;
    }
    if (!write(file.Stream())) {
        LogErr() << "Cannot write " << path << std::endl;
        return false;
    }
    if (!file.Commit()) {
        LogErr() << "Cannot write " << path << " : " << file.ErrorText() << std::endl;
        return false;
    }
    return true;
}

// Adapts a writer that returns nothing: success is read from the stream's state once it has
// finished, so a failed write anywhere inside it still shows up here.
Writer Bytes(std::function<void(std::ostream&)> write) {
    return [write](std::ostream& out) {
        write(out);
        return static_cast<bool>(out);
    };
}

// A folder of our own under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        // mkdtemp replaces the six X characters in place, so they must stay at the end of the name
        // and the string must be writable.
        std::string pattern = (fs::temp_directory_path(ec) / "stradel-demo-XXXXXX").string();
        if (ec)
            pattern = "/tmp/stradel-demo-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~ScratchFolder() {
        if (!m_Path.empty()) {
            std::error_code ec;
            // The error_code overload keeps a failed removal from throwing out of the destructor.
            fs::remove_all(m_Path, ec);
        }
    }
    // A copy would remove the same folder a second time, possibly while the first owner still uses
    // it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return m_Path; }

private:
    // Empty when the folder could not be made; the caller tests for that, and the destructor then
    // removes nothing.
    std::string m_Path;
};

// Messages of the build are kept and shown only when it fails; its success message and log
// lines are the tool's business, not the demo's.
class QuietMessages : public IMessages {
public:
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    // Nobody is there to answer during the build, so every question gets no.
    bool AskYesNo(const std::string&, Question) override { return false; }
    std::vector<std::string> messages;
};

// A map of the circuit: the road in grey on grass, the start line in white.
RgbImage TrackMap(CTrk& trk, int size) {
    RgbImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.Set(x, y, {34, 92, 40});
    const std::vector<CentrePoint> points = SampleCentreLine(trk, 2.0);
    // The bounds start at zero, so the origin, where the start line is drawn, is inside the map
    // whatever the points are.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const CentrePoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double margin = size * 0.08;
    // Pixels per metre, from the longer side so that the shape keeps its proportions. With size
    // 128 the margin is 10.24, which leaves 107.52 pixels; a circuit 1000 m across then gets about
    // 0.108 pixels per metre. The floor of 1.0 prevents a division by zero when the points
    // coincide.
    const double scale = (size - 2 * margin) / std::max(1.0, std::max(maxX - minX, maxY - minY));
    // Centred, north up.
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    // World coordinates are in metres but the radius is in pixels, and the loops reach only 3
    // pixels, so a larger radius would be cut to a square. Radius 2.2 covers 13 pixels, since (2,
    // 1) lies 2.24 away; radius 0.8 covers just the centre one. The y axis is flipped because
    // image rows run downwards.
    auto stamp = [&](double wx, double wy, double radius, DemoRgb c) {
        const double px = size / 2.0 + (wx - cx) * scale;
        const double py = size / 2.0 - (wy - cy) * scale;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
                if (x >= 0 && y >= 0 && x < size && y < size && std::hypot(dx, dy) <= radius)
                    img.Set(x, y, c);
            }
    };
    for (const CentrePoint& p : points)
        stamp(p.x, p.y, 2.2, {150, 150, 150});
    // Drawn after the road, which would otherwise paint over it.
    for (double lateral = -6; lateral <= 6; lateral += 1)
        stamp(0, lateral, 0.8, {250, 250, 250});
    return img;
}

// The model is built when the writer runs and freed straight after. The node count is added at
// that moment, so the total is complete only once all the writers have run, and running one twice
// would count its nodes twice.
Writer Model(std::function<std::unique_ptr<C3do>()> build, std::size_t* nodes) {
    return [build, nodes](std::ostream& out) {
        std::unique_ptr<C3do> model = build();
        if (nodes)
            *nodes += CountNodes(model->m_Root);
        return WriteModel(*model, out);
    };
}

// The track, cameras, design and node counter are captured by reference or pointer and must
// outlive the returned list. Pictures are local to this function, so their writers hold copies.
std::vector<MemberFile> Members(CTrk& trk, CCam& cam, const CircuitDesign& design, int scale,
                                DemoRandom& random, std::size_t* nodes, const std::string& base) {
    std::vector<MemberFile> m;
    // Drawn now rather than inside the writer, which then needs only the number and no reference
    // to the random source.
    const std::uint64_t modelSeed = random.Fork(4).Next();
    m.push_back({base + ".3do", Model(
                                 [&trk, &design, scale, modelSeed] {
                                     return BuildDemoTrack3do(trk, design.segments.front().length,
                                                              scale, modelSeed);
                                 },
                                 nodes)});
    m.push_back({"stand.3do", Model(BuildGrandstand, nodes)});
    m.push_back({"hut.3do", Model(BuildMarshalHut, nodes)});
    m.push_back({base + ".trk", [&trk](std::ostream& out) { return trk.WriteToStream(out) != 0; }});
    m.push_back({base + ".cam", [&cam](std::ostream& out) { return cam.WriteToStream(out) != 0; }});

    DemoRandom textures = random.Fork(21);
    const RgbImage asphalt = AsphaltTexture(textures, 128);
    m.push_back({"asphalt.mip", Bytes([asphalt](std::ostream& o) { WriteMip15Bit(o, asphalt); })});
    const IndexedImage grass = GrassTexture(textures, 64);
    m.push_back({"grass.mip", Bytes([grass](std::ostream& o) { WriteMipIndexed(o, grass); })});
    ColourMap16 kerbColours, gravelColours;
    const IndexedImage kerb = KerbTexture(textures, 64, kerbColours);
    m.push_back({"kerb.mip", Bytes([kerb, kerbColours](std::ostream& o) {
                     WriteMip4Bit(o, kerb, kerbColours);
                 })});
    const IndexedImage gravel = GravelTexture(textures, 64, gravelColours);
    m.push_back({"gravel.mip", Bytes([gravel, gravelColours](std::ostream& o) {
                     WriteMip4Bit(o, gravel, gravelColours);
                 })});
    const RgbImage sky = SkyTexture(textures, 128, 64);
    m.push_back({"sky.mip", Bytes([sky](std::ostream& o) { WriteMip15Bit(o, sky); })});
    const IndexedImage stand = StandTexture(textures, 64);
    m.push_back({"stand.mip", Bytes([stand](std::ostream& o) { WriteMipIndexed(o, stand); })});

    SrbSprite tree;
    // The image's size, then the sprite's width and height in 1/32 m: 9 m by 15 m.
    tree.sxy = {32.0f, 64.0f, 288.0f, 480.0f, 0.0f, 0.0f};
    tree.shxy = {3.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.4f}; // shadow
    ColourMap16 treeColours;
    const IndexedImage treeImage = TreeSprite(textures, 32, 64, treeColours);
    // The sprite file carries its picture inside it, so the mip is first encoded into memory and
    // its bytes copied into the sprite.
    std::ostringstream treeMip;
    WriteMip4Bit(treeMip, treeImage, treeColours);
    const std::string mipBytes = treeMip.str();
    tree.mip.assign(mipBytes.begin(), mipBytes.end());
    m.push_back({"tree.srb", Bytes([tree](std::ostream& o) { WriteSrb(o, tree); })});

    const RgbImage map = TrackMap(trk, 128);
    m.push_back({"layout.pbf", Bytes([map](std::ostream& o) { WritePbf565(o, map); })});
    std::array<DemoRgb, 256> flagPalette{};
    flagPalette[0] = {16, 16, 16};
    flagPalette[1] = {240, 240, 240};
    const IndexedImage flag = ChequeredFlag(64, 40, 8);
    m.push_back({"flag.pcx",
                 Bytes([flag, flagPalette](std::ostream& o) { WritePcx(o, flag, flagPalette); })});
    m.push_back({"setup.stp", Bytes([](std::ostream& o) { WriteSetup(o, DemoCarSetup()); })});
    m.push_back({"engine.wav",
                 Bytes([](std::ostream& o) { WriteWav(o, EngineSound(11025, 0.8), 11025); })});
    return m;
}

// Counts curved segments, so a bend made of two curved segments in a row counts as two.
int TurnCount(const CircuitDesign& design) {
    int turns = 0;
    for (const CircuitSegment& s : design.segments)
        turns += s.curved ? 1 : 0;
    return turns;
}
} // namespace

// The circuit's members written into `temp` with the project `base`.pck listing them (its
// archive `base`.dat), and beside them in `folder` the description and the six lines.
bool WriteTrackProject(const std::string& folder, const std::string& temp, const std::string& base,
                       const DemoOptions& options, std::string* pck, DemoReport* report) {
    const int scale = std::max(1, options.scale);
    std::error_code ec;
    // Errors from creating the folders are ignored here; the directory test below decides, so
    // folders that already exist are fine.
    fs::create_directories(folder, ec);
    fs::create_directories(temp, ec);
    if (!fs::is_directory(folder, ec) || !fs::is_directory(temp, ec)) {
        LogErr() << "Cannot make the folder " << (fs::is_directory(folder, ec) ? temp : folder)
                 << std::endl;
        return false;
    }

    // Each part draws from its own numbered fork: 1 for the design, 2 for the track, 3 for the
    // cameras, and in Members 4 for the model and 21 for the textures.
    DemoRandom random(options.seed);
    const CircuitDesign design = DesignCircuit(random.Fork(1).Next());
    std::unique_ptr<CTrk> trk = BuildDemoTrk(design, scale, random.Fork(2).Next());
    std::unique_ptr<CCam> cam = BuildDemoCameras(*trk, scale, random.Fork(3).Next());
    std::size_t nodes = 0;
    const std::vector<MemberFile> members =
        Members(*trk, *cam, design, scale, random, &nodes, base);

    // Filled in writing order, and the project text is made from it after the loop, so the project
    // lists only members that were written.
    std::vector<std::string> names;
    for (const MemberFile& member : members) {
        if (!WriteFile((fs::path(temp) / member.name).string(), member.write))
            return false;
        names.push_back(member.name);
    }
    *pck = (fs::path(temp) / (base + ".pck")).string();
    const std::string pckText = FormatPck(base + ".dat", names);
    if (!WriteFile(*pck,
                   [&pckText](std::ostream& out) { return static_cast<bool>(out << pckText); }))
        return false;

    // Beside the archive: the track's description and its AI lines.
    const double lap = Metres(trk->m_TrackLength);
    std::vector<std::string> beside;
    const std::string trackIni = TrackIniText(lap, TurnCount(design), options.seed);
    const std::string recordIni = RecordIniText(lap, options.seed);
    for (const auto& [name, text] : {std::pair{"track.ini", trackIni}, {"record.ini", recordIni}}) {
        // A lambda cannot portably capture a structured binding before C++20, hence the plain
        // reference.
        const std::string& body = text;
        if (!WriteFile((fs::path(folder) / name).string(),
                       [&body](std::ostream& out) { return static_cast<bool>(out << body); }))
            return false;
        beside.push_back(name);
    }
    for (const DemoLine& line : BuildDemoLines(*trk, design.segments.front().length)) {
        // Capturing the line by reference is fine here because WriteFile runs the writer before
        // the loop moves on.
        if (!WriteFile((fs::path(folder) / line.fileName).string(),
                       Bytes([&line](std::ostream& o) { WriteLp(o, line.records); })))
            return false;
        beside.push_back(line.fileName);
    }

    if (report) {
        report->members = names;
        report->besideFiles = beside;
        report->lapMetres = lap;
        report->sections = trk->m_SectionCount;
        report->walls = static_cast<int>(trk->m_WallCount);
        // The extra one is the pit camera: at scale 1 this gives 8 + 5 + 1 = 14, at scale 2 it
        // gives 16 + 10 + 1 = 27.
        report->cameras = cam->m_FirstCount + cam->m_SecondCount + 1;
        report->nodes = nodes;
    }
    return true;
}

bool MakeDemoTrack(const std::string& folder, const DemoOptions& options, DemoReport* report) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        LogErr() << "Cannot make the folder " << folder << std::endl;
        return false;
    }
    // The members go to a Temp folder with a project listing them, and the project's own
    // build packs them into the archive.
    ScratchFolder scratch;
    // The scratch folder is declared before the archive builder and lives to the end of the
    // function, so the members stay on disk while they are being packed.
    if (scratch.Path().empty()) {
        LogErr() << "Cannot make a temporary folder for the demo's members" << std::endl;
        return false;
    }
    const std::string temp = (fs::path(scratch.Path()) / "Temp").string();
    std::string pck;
    // Filled in place of the caller's report, which therefore stays untouched if a later step
    // fails.
    DemoReport made;
    if (!WriteTrackProject(folder, temp, "demo", options, &pck, &made))
        return false;

    const std::string archive = (fs::path(folder) / "demo.dat").string();
    {
        // Declared before the host that points to it, so it is destroyed after it.
        QuietMessages messages;
        ScopedHost host(HostServices{&messages, nullptr, nullptr, nullptr, nullptr});
        std::ostringstream log;
        int built = 0;
        {
            // The inner block ends the log capture before the failure branch prints; otherwise the
            // captured text would be sent back into its own buffer.
            ScopedLogs logs(log);
            CDat dat(CreateFileForName);
            // Write is attempted only if the project opened.
            built = dat.Open(pck) && dat.Write(archive);
        }
        if (!built) {
            LogErr() << log.str();
            for (const std::string& text : messages.messages)
                LogErr() << text << std::endl;
            LogErr() << "Cannot build " << archive << std::endl;
            return false;
        }
    }
    if (report) {
        *report = made;
        report->archivePath = archive;
        report->archiveBytes = fs::file_size(archive, ec);
    }
    return true;
}
