/*
 * Reads an AI line file into m_Records and shows it in a tree. LoadFromPath stores the name and
 * the load result, AddToTree puts in one item with a placeholder child, and ExpandSubTree swaps
 * that child for the real rows. A refused file ends with no records and a count of 0.
 */
#include "ailines/Lp.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Log.h"

int CLp::ReadFromStream(BinaryReader& in) {
    m_MajorVersion = ReadUInt16(in);
    m_MinorVersion = ReadUInt16(in);
    m_Records.clear();
    if (m_MajorVersion != 2 && m_MinorVersion != 1) {
        LogErr() << "Not a Ravola LP File" << std::endl;
        m_RecordCount = 0;
        return 0;
    }
    // The header takes 8 bytes, so a 58-byte file leaves 50: 2 whole records and a part, which the
    // division below drops.
    std::int32_t declared = ReadInt32(in);
    // Records the file does not hold read as 0, within a bound a hostile count cannot pass.
    std::uint64_t present = in.Remaining() / kRecordSize;
    // All of this is tested before resize, so a refused count allocates nothing.
    if (declared < 0 ||
        static_cast<std::uint64_t>(declared) > present + kMissingRecordsAllowance / kRecordSize) {
        LogErr() << StrFormat("LP file %s declares %d records but holds %llu", m_Name.c_str(),
                              declared, static_cast<unsigned long long>(present))
                 << std::endl;
        m_RecordCount = 0;
        return 0;
    }
    if (static_cast<std::uint64_t>(declared) > present)
        LogErr() << StrFormat("LP file %s is cut short: it declares %d records and holds %llu; "
                              "the missing values read as 0",
                              m_Name.c_str(), declared, static_cast<unsigned long long>(present))
                 << std::endl;
    m_RecordCount = declared;
    m_Records.resize(static_cast<std::size_t>(declared));
    for (LpRecord& r : m_Records) {
        r.value1 = ReadFloat(in);
        r.value2 = ReadFloat(in);
        r.value3 = ReadFloat(in);
        r.value4 = ReadFloat(in);
        r.value5 = ReadInt32(in);
    }
    return 1;
}

int CLp::LoadFromPath(const std::string& path) {
    // Set first, because ReadFromStream names the file in its messages and AddToTree shows the
    // name even after a failed load.
    m_Name = path;
    m_Loaded = ReadFile(path);
    return m_Loaded;
}

void CLp::AddToTree(TreeItem parent, ITreePanel& panel) {
    if (!m_Loaded) {
        m_TreeItem = panel.AddItem(parent, StrFormat("Could not load Lp File %s", m_Name.c_str()),
                                   TreeImage::LoadFailed);
        panel.SetItemObject(m_TreeItem, this);
        return;
    }
    m_TreeItem = panel.AddItem(parent, StrFormat("Lp File %s", m_Name.c_str()), TreeImage::File);
    panel.SetItemObject(m_TreeItem, this);
    // Gives the item a child so that it can be expanded.
    m_SubTreeItem = panel.AddItem(m_TreeItem, "subTree", TreeImage::Value);
}

// Works once per AddToTree: the placeholder handle is cleared at the end, so a later call returns
// at once instead of adding the rows again.
void CLp::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    if (!m_SubTreeItem)
        return;
    panel.SetRedraw(false);
    panel.DeleteItem(m_SubTreeItem);
    panel.AddItem(parent, StrFormat("Major Version = %d", m_MajorVersion), TreeImage::Value);
    panel.AddItem(parent, StrFormat("Minor Version = %d", m_MinorVersion), TreeImage::Value);
    m_RecordsItem =
        panel.AddItem(parent, StrFormat("Number Of Records = %d", m_RecordCount), TreeImage::Value);
    for (const LpRecord& r : m_Records)
        panel.AddItem(m_RecordsItem,
                      StrFormat("? %f ?=%f ?=%f ?=%f ?=%d", static_cast<double>(r.value1),
                                static_cast<double>(r.value2), static_cast<double>(r.value3),
                                static_cast<double>(r.value4), r.value5),
                      TreeImage::Value);
    m_SubTreeItem = kNoItem;
    panel.SetRedraw(true);
}
