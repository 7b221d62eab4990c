/*
 * Reads a sprite's numbers in stream order and then lets a nested mip decode the remaining bytes.
 * AddToTree lists the numbers and Explore previews the picture, both loading the file first.
 */
#include "images/Srb.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "images/ImagePreview.h"
#include "images/Mip.h"

CSrb::CSrb() : CRavolaFile(KIND_SRB) {}
CSrb::~CSrb() = default;

int CSrb::ReadFromStream(BinaryReader& in) {
    in.Read(m_Tag1.data(), m_Tag1.size());
    m_Value1 = ReadInt32(in);
    in.Read(m_Tag2.data(), m_Tag2.size());
    m_Value2 = ReadInt32(in);
    for (float& v : m_SXY)
        v = ReadFloat(in);
    in.Read(m_Tag3.data(), m_Tag3.size());
    m_BlockLength = ReadInt32(in);
    // Nine 4-byte floats make 36 bytes. A block of another positive length is skipped so that the
    // image after it is still found, and m_SHXY keeps its values.
    if (m_BlockLength == 36) {
        for (float& v : m_SHXY)
            v = ReadFloat(in);
    } else if (m_BlockLength > 0) {
        in.Skip(static_cast<std::uint64_t>(m_BlockLength));
    }
    m_Mip = std::make_unique<CMip>();
    BinaryReader image = in.Sub(in.Tell(), in.Remaining());
    // The mip's ReadFromStream does not set m_Loaded itself, so its result is stored here.
    m_Mip->m_Loaded = m_Mip->ReadFromStream(image);
    return 1;
}

int CSrb::LoadFromPath(const std::string& path) {
    return ReadFile(path) ? 1 : 0;
}

void CSrb::AddToTree(TreeItem parent, ITreePanel& panel) {
    // Without loading first, the items would show the initial zeros.
    Load(1);
    TreeItem sxy = panel.AddItem(parent, "SXY", 6);
    for (int i = 0; i < 6; ++i)
        panel.AddItem(
            sxy,
            StrFormat("SXY[%d] = %f", i, static_cast<double>(m_SXY[static_cast<std::size_t>(i)])),
            5);
    TreeItem shxy = panel.AddItem(parent, "SHXY", 6);
    for (int i = 0; i < 9; ++i)
        panel.AddItem(
            shxy,
            StrFormat("SHXY[%d] = %f", i, static_cast<double>(m_SHXY[static_cast<std::size_t>(i)])),
            5);
}

void CSrb::Explore() {
    Load(1);
    if (m_Loaded && m_Mip)
        ShowImagePreview(*m_Mip);
    else
        ShowMessage("File Cannot be Loaded");
}
