/*
 * Keeps a car setup as one raw 264-byte block and decodes values from it only when they are shown.
 * ReadFromStream fills the block; AddToTree then walks two tables of float lines with a run of
 * integers between them, and ends with a few single values. Each line takes its number from a
 * fixed byte offset through FloatAt or IntAt, so the offsets in this code are the whole
 * description of the layout.
 */
#include "archive/Setup.h"

#include "foundations/Format.h"
#include "foundations/Host.h"

#include <cstring>

namespace {
// The offset counts bytes from the start of m_SetupData, and the text is a printf format that must
// take exactly one double, because addFloat passes one.
struct FloatLine {
    std::size_t offset;
    const char* text;
    TreeImage image;
};

// The float lines of the setup in tree order, before and after the integer block.
const FloatLine kHead[] = {
    {12, "Unk1 %2.2f", TreeImage::Setup},
    {16, "Unk2 %2.2f", TreeImage::Setup},
    {20, "1st Gear %2.2f", TreeImage::SetupGears},
    {24, "2nd Gear %2.2f", TreeImage::SetupGears},
    {28, "3rd Gear %2.2f", TreeImage::SetupGears},
    {32, "4th Gear %2.2f", TreeImage::SetupGears},
    {36, "5th Gear %2.2f", TreeImage::SetupGears},
    {40, "6th Gear %2.2f", TreeImage::SetupGears},
    {44, "Differential Ratio %2.2f", TreeImage::SetupGears},
};

// These lines run without a gap from byte 92 to byte 243, four bytes each; the integer at 244
// follows.
const FloatLine kTail[] = {
    {92, "TirePressureFL %2.2f", TreeImage::SetupTyres},
    {96, "TirePressureFR %2.2f", TreeImage::SetupTyres},
    {100, "TirePressureRL %2.2f", TreeImage::SetupTyres},
    {104, "TirePressureRR %2.2f", TreeImage::SetupTyres},
    {108, "WheelRateFL %2.2f", TreeImage::SetupTyres},
    {112, "WheelRateFR %2.2f", TreeImage::SetupTyres},
    {116, "WheelRateRL %2.2f", TreeImage::SetupTyres},
    {120, "WheelRateRR %2.2f", TreeImage::SetupTyres},
    {124, "BumpFL %2.2f", TreeImage::SetupTyres},
    {128, "BumpFR %2.2f", TreeImage::SetupTyres},
    {132, "BumpRL %2.2f", TreeImage::SetupTyres},
    {136, "BumpRR %2.2f", TreeImage::SetupTyres},
    {140, "ReBoundFL %2.2f", TreeImage::SetupTyres},
    {144, "ReBoundFR %2.2f", TreeImage::SetupTyres},
    {148, "ReBoundRL %2.2f", TreeImage::SetupTyres},
    {152, "ReBoundRR %2.2f", TreeImage::SetupTyres},
    {156, "CamberFL %2.2f", TreeImage::SetupTyres},
    {160, "CamberFR %2.2f", TreeImage::SetupTyres},
    {164, "CamberRL %2.2f", TreeImage::SetupTyres},
    {168, "CamberRR %2.2f", TreeImage::SetupTyres},
    {172, "Tire Unk1 %2.2f", TreeImage::Setup},
    {176, "Tire Unk2 %2.2f", TreeImage::Setup},
    {180, "Tire Unk3 %2.2f", TreeImage::Setup},
    {184, "Tire Unk4 %2.2f", TreeImage::Setup},
    {188, "Tire Unk5 %2.2f", TreeImage::Setup},
    {192, "Tire Unk6 %2.2f", TreeImage::Setup},
    {196, "Tire Unk7 %2.2f", TreeImage::Setup},
    {200, "Tire Unk8 %2.2f", TreeImage::Setup},
    {204, "BumpRubberFL %2.2f", TreeImage::SetupTyres},
    {208, "BumpRubberFR %2.2f", TreeImage::SetupTyres},
    {212, "BumpRubberRL %2.2f", TreeImage::SetupTyres},
    {216, "BumpRubberRR %2.2f", TreeImage::SetupTyres},
    {220, "ToeInFront %2.2f", TreeImage::Setup},
    {224, "ToeInRear %2.2f", TreeImage::Setup},
    {228, "RollBarFront %2.2f", TreeImage::Setup},
    {232, "RollBarRear %2.2f", TreeImage::Setup},
    {236, "RideHeightFront %2.2f", TreeImage::Setup},
    {240, "RideHeightRear %2.2f", TreeImage::Setup},
};
} // namespace

// Reinterprets the four bytes as a float by copying their bits, which avoids an aliasing cast: 00
// 00 80 3F becomes 0x3F800000, which is 1.0.
float CSetup::FloatAt(std::size_t offset) const {
    float f;
    std::uint32_t bits = static_cast<std::uint32_t>(IntAt(offset));
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Builds a little-endian value byte by byte, so neither the host's byte order nor the alignment of
// the offset matters. The top byte is widened to unsigned first, because shifting it by 24 as an
// int could reach the sign bit. The offset is not checked and must be at most 260, kSize - 4.
std::int32_t CSetup::IntAt(std::size_t offset) const {
    const std::uint8_t* b = m_SetupData.data() + offset;
    return static_cast<std::int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) |
                                     (static_cast<std::uint32_t>(b[3]) << 24));
}

// A setup already loaded keeps its block and leaves the stream where it is. Otherwise the block is
// zeroed first, so that no bytes of an earlier read remain, and filled by reads of 12 and 252
// bytes.
int CSetup::ReadFromStream(BinaryReader& in) {
    if (m_Loaded)
        return 1;
    m_FilePos = in.Tell();
    m_SetupData.fill(0);
    in.Read(m_SetupData.data(), 12);
    in.Read(m_SetupData.data() + 12, kSize - 12);
    return 1;
}

int CSetup::LoadFromPath(const std::string& path) {
    return ReadFile(path) ? 1 : 0;
}

int CSetup::WriteToStream(std::ostream&) {
    ShowMessage("No Writer for setup");
    return 0;
}

void CSetup::AddToTree(TreeItem parent, ITreePanel& panel) {
    // Comes before the first line because FloatAt and IntAt decode whatever m_SetupData holds,
    // which is zeros until a read.
    Load(1);
    auto addFloat = [&](const FloatLine& line) {
        panel.AddItem(parent, StrFormat(line.text, static_cast<double>(FloatAt(line.offset))),
                      line.image);
    };
    for (const FloatLine& line : kHead)
        addFloat(line);
    // The nine integers lie at bytes 48 to 83, and their labels go on from the two in kHead: i = 0
    // gives Unk3 from offset 48, i = 8 gives Unk11 from offset 80.
    for (int i = 0; i < 9; ++i)
        panel.AddItem(parent,
                      StrFormat("Unk%d %d", i + 3, IntAt(48 + 4 * static_cast<std::size_t>(i))),
                      TreeImage::Setup);
    for (const FloatLine& line : kTail)
        addFloat(line);
    panel.AddItem(parent, StrFormat("No_Clutches %d", IntAt(244)), TreeImage::Setup);
    addFloat({248, "GallonsFuel %2.2f", TreeImage::SetupFuel});
    addFloat({252, "SteeringRatio %2.2f", TreeImage::SetupSteering});
    addFloat({256, "FrontBrakeBias %2.2f", TreeImage::SetupBrakes});
    // This value is a single byte, so it is read directly; IntAt would mix in the three bytes
    // after it.
    panel.AddItem(parent, StrFormat("AssymetricEdit %d", m_SetupData[260]), TreeImage::Setup);
}
