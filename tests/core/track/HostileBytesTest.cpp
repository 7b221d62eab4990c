/*
 * Feeds damaged track, camera and image files to their readers and then uses whatever came out.
 * Mutate alters a valid file, reads it into a fresh object, and hands that object to a callback
 * that calls the class's other methods, such as writing, exporting and filling the tree. Nothing
 * is compared: the calls only have to return, so a stray access shows up as a crash or through a
 * sanitizer.
 */
#include "cameras/Cam.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Mip.h"
#include "images/Pbf.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {
// Valid files with bytes flipped at random: every reader must refuse or read within the bytes.
template <class Kind>
void Mutate(const std::vector<std::uint8_t>& valid, unsigned seed,
            const std::function<void(Kind&)>& use) {
    // The standard fixes the output of mt19937 for a seed, and it is used without a distribution,
    // so a failing round comes back on every run.
    std::mt19937 rng(seed);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = valid;
        const int flips = 1 + static_cast<int>(rng() % 8);
        // The test for empty also guards the modulo, as rng() % 0 is undefined.
        for (int i = 0; i < flips && !bytes.empty(); ++i)
            bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        // About one round in four is also cut short. The + 1 allows any length from 0 up to the
        // full size.
        if (rng() % 4 == 0)
            bytes.resize(rng() % (bytes.size() + 1));
        Kind file;
        BinaryReader in = BinaryReader::FromBytes(bytes);
        // The callback runs even when the read failed, so the methods must cope with a half-filled
        // object.
        file.m_Loaded = file.ReadFromStream(in);
        use(file);
    }
}
} // namespace

TEST(HostileBytes, ReadersStayWithinTheirBytes) {
    RecordingHost host;
    TrkLayout trk;
    trk.lateralCount = 1;
    trk.altitudes = {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}};
    trk.walls = {{1, 2, 3}, {4, 5, 6}};
    TrkSectionLayout s;
    // Both sections ask for two walls of a table that has just two, so a changed index or count
    // soon points past its end.
    s.wallCount = 2;
    s.length = 19685;
    trk.sections = {s, s};
    for (std::int32_t version : {1, 3000}) {
        trk.version = version;
        Mutate<CTrk>(MakeTrk(trk), 1u + static_cast<unsigned>(version), [](CTrk& t) {
            t.ComputeCentreLine(0, 0, [&t](const SectionGeometry& g) {
                t.ForEachWall(g, [](const WallEdge&) {});
                // The offset of 4 moves the index beyond the two altitude records even in an
                // undamaged file.
                t.HeightsAt(g.section->m_AltitudeIndex + 4);
            });
            t.UpdateTrack();
            std::ostringstream out;
            t.WriteToStream(out);
            t.ExportCsv(out);
            MemoryTreePanel panel;
            TreeItem item = panel.AddItem(panel.GetRootItem(), "t", TreeImage::Trk);
            panel.SetItemObject(item, &t);
            t.AddToTree(item, panel);
            std::ostringstream tree;
            PrintTree(panel, tree, true, false);
        });
    }

    CamLayout cams;
    cams.tv1 = {CamLayout::Values{}, CamLayout::Values{}};
    cams.tv2 = {CamLayout::Values{}};
    for (const auto& bytes :
         {MakeTvCam(cams), MakeUntaggedCam(cams, 3), MakeCarCam(std::vector<CamLayout::Values>(6))})
        Mutate<CCam>(bytes, 7, [](CCam& c) {
            std::ostringstream out;
            c.WriteToStream(out);
            c.ExportCsv(out);
            MemoryTreePanel panel;
            c.AddToTree(panel.GetRootItem(), panel);
        });

    MipLayout mip;
    mip.width = 4;
    mip.height = 4;
    // 4 x 4 pixels at two bytes each make 32 bytes; the same data serves all four formats.
    mip.data = std::vector<std::uint8_t>(32, 7);
    for (std::uint8_t format : {0, 2, 3, 5})
        for (const char* magic : {"MIP", "XPI", "ABC"}) {
            mip.format = format;
            mip.magic = magic;
            Mutate<CMip>(MakeMip(mip), format, [](CMip& m) {
                m.TexturePixels();
                m.m_Image.TopDownRgb();
            });
        }

    PbfLayout pbf;
    pbf.width = 3;
    pbf.height = 3;
    pbf.rowSize = 6;
    pbf.pixels = std::vector<std::uint16_t>(9, 0x1234);
    Mutate<CPbf>(MakePbf(pbf), 11, [](CPbf& p) {
        // The image is a pointer that is null when none was read, unlike the image member of CMip.
        if (p.m_Image)
            p.m_Image->TexturePixels();
    });
}
