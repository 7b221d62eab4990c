/*
 * Reads, checks, writes and displays a track definition whose tables come in a full and a compact
 * layout, told apart by IsCompact once the header is in. Reading takes the header, lets
 * CheckTablesFit judge its counts, then fills the tables in file order; m_TablesPresent is set
 * last and gates writing and the long tree lists. The writer emits the fields in the order they
 * were read, including those of unknown meaning. ExpandSubTree adds the header lines at once and
 * leaves the large tables to callbacks that read this object's vectors later.
 */
#include "track/Trk.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Progress.h"
#include "track/TrackUnits.h"

#include <algorithm>
#include <limits>

namespace {
// The laterals are counted in values, the rest in bytes on disk. The sizes follow from the 32-bit
// fields read below: 32 is eight fields, 12 is three, 52 is thirteen and 20 is five.
// CheckTablesFit relies on them, so a change to a read loop needs the matching change here.
constexpr std::uint64_t kFullLaterals = 16;
constexpr std::uint64_t kCompactLaterals = 10;
constexpr std::uint64_t kAltitudeBytes = 32;
constexpr std::uint64_t kFullWallBytes = 32;
constexpr std::uint64_t kCompactWallBytes = 12;
constexpr std::uint64_t kSectionBytes = 52; // both layouts, before the compact side records
constexpr std::uint64_t kSideRecordBytes = 20;

// total += a * b, false when it cannot be held (the caller refuses the file).
bool AddProduct(std::uint64_t& total, std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // Dividing the limit tests the product without computing it, since an overflowed product would
    // wrap and look small. A zero b skips the test because it cannot be a divisor.
    if (b != 0 && a > kMax / b)
        return false;
    // The product is known to fit by now; subtracting it from the limit tests the sum without
    // overflow too.
    if (total > kMax - a * b)
        return false;
    total += a * b;
    return true;
}

// Size of one table as the header promises it. Both byte sizes are used as divisors and must not
// be zero.
struct RecordTable {
    std::uint64_t count;
    std::uint64_t diskBytes;
    std::uint64_t memoryBytes;
};

// Takes from the budget the memory of the records, in file order, that the bytes present do
// not hold; false when it does not suffice.
template <std::size_t N>
bool MissingRecordsFit(const RecordTable (&tables)[N], std::uint64_t present,
                       std::uint64_t& budget) {
    for (const RecordTable& t : tables) {
        // With 10 records of 4 bytes and 24 bytes present, 6 are held and 4 are missing. Once a
        // table is incomplete, present drops to 0, so every later table counts as wholly missing,
        // just as a sequential read would find it.
        const std::uint64_t have = std::min(t.count, present / t.diskBytes);
        present = have == t.count ? present - have * t.diskBytes : 0;
        const std::uint64_t missing = t.count - have;
        // Compared by division so that a huge record count cannot overflow the multiplication;
        // after this test the product is at most the budget.
        if (missing > budget / t.memoryBytes)
            return false;
        budget -= missing * t.memoryBytes;
    }
    return true;
}

const char* kDegree = "\xC2\xB0";

// Adds "head%dtail", for the list lines made by the hundred thousand.
TreeItem AddIndexedItem(ITreePanel& panel, TreeItem parent, std::string_view head, int index,
                        std::string_view tail, TreeImage image) {
    TextBuilder out;
    out << head;
    out.Decimal(index);
    out << tail;
    return panel.AddItem(parent, out.View(), image);
}

// "[%d]Altitudes for Section[%d (%d of %d)] start=%d ".
void AppendAltitudeText(TextBuilder& out, int index, int section, int lateral, int laterals,
                        int start) {
    out << '[';
    out.Decimal(index);
    out << "]Altitudes for Section[";
    out.Decimal(section);
    out << " (";
    out.Decimal(lateral);
    out << " of ";
    out.Decimal(laterals);
    out << ")] start=";
    out.Decimal(start);
    out << ' ';
}

// The values listed under a section's item.
void AddSectionValues(ITreePanel& panel, TreeItem item, const TrackSection& s) {
    // The two angles are scaled differently: Orientation spreads 360 degrees over 2^32 and
    // Curvature 720. A quarter turn is therefore 1073741824 as Orientation but 536870912 as
    // Curvature. Both lines show the raw number next to the degrees.
    panel.AddItem(item, StrFormat("Type = %d (1=straight 2=curved)", s.m_Type), TreeImage::Value);
    AddLabelledDecimal(panel, item, "Start = ", s.m_Start);
    AddLabelledDecimal(panel, item, "Length = ", s.m_Length);
    panel.AddItem(item,
                  StrFormat("Orientation = %d (%f%s)", s.m_Orientation,
                            OrientationDegrees(s.m_Orientation), kDegree),
                  TreeImage::Value);
    AddLabelledDecimal(panel, item, "Unk1 = ", s.m_Unk1);
    AddLabelledDecimal(panel, item, "Unk2 = ", s.m_Unk2);
    AddLabelledDecimal(panel, item, "Unk3 = ", s.m_Unk3);
    panel.AddItem(item,
                  StrFormat("Curvature = %d %f%s", s.m_Curvature,
                            CurvatureDegrees(s.m_Curvature), kDegree),
                  TreeImage::Value);
    AddLabelledDecimal(panel, item, "Unk5 = ", s.m_Unk5);
    panel.AddItem(item, StrFormat("Unk6 = %f", static_cast<double>(s.Unk6AsFloat())), TreeImage::Value);
    AddLabelledDecimal(panel, item, "Altitude Index = ", s.m_AltitudeIndex);
    AddLabelledDecimal(panel, item, "Wall Count = ", s.m_WallCount);
    AddLabelledDecimal(panel, item, "Wall Index Start = ", s.m_WallIndexStart);
}
} // namespace

int CTrk::LoadFromPath(const std::string& path) {
    auto in = BinaryReader::OpenFile(path);
    // Only a file that cannot be opened brings up a message here; contents that ReadFromStream
    // refuses are reported in the error log, and both cases return 0.
    if (!in) {
        ShowMessage(StrFormat("Cannot find file: %s", path.c_str()));
        return 0;
    }
    return ReadFromStream(*in);
}

bool CTrk::CheckTablesFit(const BinaryReader& in, std::uint64_t& budget) const {
    // This has to come before the casts to unsigned below, where a count of -1 would turn into
    // 2^64 - 1.
    if (m_SectionCount < 0 || m_LateralCount < 0 || m_WallBlockSize < 0) {
        LogErr() << StrFormat("Cannot read %s: its header gives a negative count (%d sections, "
                              "%d laterals, wall block of %d bytes)",
                              m_Name.c_str(), m_SectionCount, m_LateralCount, m_WallBlockSize)
                 << std::endl;
        return false;
    }
    const auto n = static_cast<std::uint64_t>(m_SectionCount);
    const auto l = static_cast<std::uint64_t>(m_LateralCount);
    const std::uint64_t wallBytes = IsCompact() ? kCompactWallBytes : kFullWallBytes;
    const auto block = static_cast<std::uint64_t>(m_WallBlockSize);
    std::uint64_t need = 4 * (IsCompact() ? kCompactLaterals : kFullLaterals);
    // Both counts are below 2^31, so n * l stays below 2^62 and is exact. Multiplying by the
    // record size can exceed 64 bits, which is what AddProduct catches. The total serves the error
    // message; the decision on missing data is made by MissingRecordsFit.
    bool fits = AddProduct(need, n, 4) && AddProduct(need, n * l, kAltitudeBytes) &&
                AddProduct(need, block, 1) && AddProduct(need, n, kSectionBytes);
    // A file cut short reads its missing values as 0; the records they stand for may take
    // only a bounded amount of memory beyond what the bytes present account for.
    // A quarter of the common allowance: a record here is listed with up to 14 tree items,
    // which must stay within bounded memory too.
    budget = kMissingRecordsAllowance / 4;
    // The rows must stand in the order ReadFromStream consumes the tables, because the bytes
    // present are handed out from the top. The wall block takes two rows, whole walls and leftover
    // bytes: 100 bytes of 32-byte walls are 3 walls and 4 single bytes. The compact side records
    // are absent, as their number is not known until each section is read.
    const RecordTable tables[] = {
        {IsCompact() ? kCompactLaterals : kFullLaterals, 4, 4},
        {n, 4, 4},
        {n * l, kAltitudeBytes, sizeof(AltitudeSection)},
        {block / wallBytes, wallBytes, sizeof(WallSection)},
        {block % wallBytes, 1, 1},
        {n, kSectionBytes, sizeof(TrackSection)},
    };
    // The seven header values are already consumed, so Remaining covers the tables and whatever
    // follows them.
    if (!fits || !MissingRecordsFit(tables, in.Remaining(), budget)) {
        LogErr() << StrFormat("Cannot read %s: its header asks for %s bytes of tables (%d "
                              "sections, %d laterals) but only %llu bytes follow it",
                              m_Name.c_str(),
                              fits ? std::to_string(need).c_str() : "more than 2^64",
                              m_SectionCount, m_LateralCount,
                              static_cast<unsigned long long>(in.Remaining()))
                 << std::endl;
        return false;
    }
    return true;
}

void CTrk::ClearTables() {
    // Empties the tables and their derived counts but leaves the header values as read. With
    // m_TablesPresent at 0, writing, geometry and export treat the track as not loaded.
    m_Laterals.clear();
    m_SectionOffsets.clear();
    m_Altitudes.clear();
    m_Walls.clear();
    m_Sections.clear();
    SectionsChanged();
    m_WallBlockTail.clear();
    m_AltitudeCount = 0;
    m_WallCount = 0;
    m_TablesPresent = 0;
}

int CTrk::ReadFromStream(BinaryReader& in) {
    // A second read is a no-op that reports success and leaves the stream where it was. To load
    // again, the flag has to be cleared first.
    if (m_TablesPresent)
        return 1;
    m_Header0 = ReadInt32(in);
    m_Version = ReadInt32(in);
    m_TrackLength = ReadInt32(in);
    m_LateralCount = ReadInt32(in);
    m_SectionCount = ReadInt32(in);
    m_WallBlockSize = ReadInt32(in);
    m_Header6 = ReadInt32(in);
    std::uint64_t budget = 0;
    // The counts are checked before the first resize, so a damaged header cannot trigger a huge
    // allocation. A refusal leaves the header fields overwritten and the tables as they were.
    if (!CheckTablesFit(in, budget))
        return 0;

    const bool compact = IsCompact();
    const std::uint64_t wallBytes = compact ? kCompactWallBytes : kFullWallBytes;
    const auto n = static_cast<std::size_t>(m_SectionCount);
    // Multiplied in 64 bits: 100000 sections of 30000 laterals would already be 3000000000
    // records, beyond a 32-bit int.
    m_AltitudeCount = static_cast<std::int64_t>(m_SectionCount) * m_LateralCount;
    m_WallCount =
        static_cast<std::int64_t>(static_cast<std::uint64_t>(m_WallBlockSize) / wallBytes);
    const std::size_t tail = static_cast<std::size_t>(m_WallBlockSize) % wallBytes;

    // The length of this table depends on the layout alone, 16 or 10 values; m_LateralCount does
    // not change how many are read.
    m_Laterals.resize(compact ? kCompactLaterals : kFullLaterals);
    for (std::int32_t& v : m_Laterals)
        v = ReadInt32(in);
    m_SectionOffsets.resize(n);
    for (std::int32_t& v : m_SectionOffsets)
        v = ReadInt32(in);

    m_Altitudes.resize(static_cast<std::size_t>(m_AltitudeCount));
    for (AltitudeSection& a : m_Altitudes) {
        // The back pointer holds this object's address, as it does in walls and sections. A copied
        // or moved CTrk would have records that still point at the old one.
        a.m_Trk = this;
        a.m_Delta1 = ReadInt32(in);
        a.m_Delta2 = ReadInt32(in);
        a.m_Delta3 = ReadInt32(in);
        a.m_StartHeight = ReadInt32(in);
        a.m_Delta4 = ReadInt32(in);
        a.m_Delta5 = ReadInt32(in);
        a.m_UnknownX = ReadInt32(in);
        a.m_UnknownY = ReadInt32(in);
    }

    m_Walls.resize(static_cast<std::size_t>(m_WallCount));
    for (WallSection& w : m_Walls) {
        w.m_Trk = this;
        w.m_From = ReadInt32(in);
        w.m_To = ReadInt32(in);
        w.m_Surface = ReadInt32(in);
        // A compact wall ends after three values, so its other five fields keep what the
        // WallSection constructor gave them.
        if (compact)
            continue;
        w.m_Unk1 = ReadInt32(in);
        w.m_Height = ReadInt32(in);
        w.m_Unk2 = ReadInt32(in);
        w.m_Reserved1 = ReadInt32(in);
        w.m_Reserved2 = ReadInt32(in);
    }
    if (tail) {
        LogErr() << StrFormat("%s: the wall block of %d bytes is not a whole number of %d-byte "
                              "walls; its last %zu bytes are kept as they are",
                              m_Name.c_str(), m_WallBlockSize, static_cast<int>(wallBytes), tail)
                 << std::endl;
        // A truncated file may deliver fewer bytes than asked for. Padding with zeros keeps the
        // tail at its full length, so the written block still matches m_WallBlockSize.
        m_WallBlockTail = in.ReadBytes(tail);
        m_WallBlockTail.resize(tail, 0);
    }

    m_Sections.resize(n);
    // SectionsChanged accompanies each change to the section table in this class's code: here
    // after the resize, in ClearTables after the clear and in UpdateTrack before the starts are
    // rewritten.
    SectionsChanged();
    for (TrackSection& s : m_Sections) {
        s.m_Trk = this;
        ReadSection(in, s);
        if (!compact)
            continue;
        // The side record count is part of the section just read, so it can be checked only now.
        // The budget is the one CheckTablesFit left over, and it shrinks across all sections, so
        // many small shortfalls add up to the same limit as a single large one.
        const RecordTable sides[] = {{static_cast<std::uint64_t>(s.m_WallCount),
                                      kSideRecordBytes, sizeof(s.m_SideRecords[0])}};
        // The sign test comes first and short-circuits, so the huge unsigned value that a negative
        // count became in the row above is never used.
        if (s.m_WallCount < 0 || !MissingRecordsFit(sides, in.Remaining(), budget)) {
            LogErr() << StrFormat("Cannot read %s: a section gives %d side records, more than "
                                  "the file holds",
                                  m_Name.c_str(), s.m_WallCount)
                     << std::endl;
            // Altitudes, walls and earlier sections are already filled in at this point. Clearing
            // them keeps a refused file from leaving half a track behind.
            ClearTables();
            return 0;
        }
        s.m_SideRecords.resize(static_cast<std::size_t>(s.m_WallCount));
        for (auto& side : s.m_SideRecords)
            for (std::int32_t& v : side)
                v = ReadInt32(in);
    }
    // CheckTablesFit starts the budget at exactly this value and each missing record lowers it, so
    // anything below means that some data was absent but within the allowance.
    if (budget < kMissingRecordsAllowance / 4)
        LogErr() << StrFormat("%s is cut short: the values missing from its end read as 0",
                              m_Name.c_str())
                 << std::endl;
    // Set only after the last table is in, so that no failure path above leaves the track marked
    // as loaded.
    m_TablesPresent = 1;
    return 1;
}

void CTrk::ReadSection(BinaryReader& in, TrackSection& s) {
    if (IsCompact()) {
        // The compact layout moves fields as well as dropping some elsewhere: Unk3 follows
        // Curvature, the altitude index precedes Unk6, and the wall start precedes the wall count.
        // WriteSection repeats this order and has to change together with it. The side records
        // that follow are read by the caller, since they need the budget check.
        std::int32_t* order[] = {
            &s.m_Type, &s.m_Start,          &s.m_Length,   &s.m_Orientation, &s.m_Unk1,
            &s.m_Unk2, &s.m_Curvature,      &s.m_Unk3,     &s.m_Unk5,        &s.m_AltitudeIndex,
            &s.m_Unk6, &s.m_WallIndexStart, &s.m_WallCount};
        for (std::int32_t* v : order)
            *v = ReadInt32(in);
        return;
    }
    // The full layout holds the same thirteen fields as the compact one in a different order, so
    // the section size on disk is 52 bytes for both.
    std::int32_t* order[] = {&s.m_Type,          &s.m_Start, &s.m_Length,        &s.m_Orientation,
                             &s.m_Unk3,          &s.m_Unk1,  &s.m_Unk2,          &s.m_Curvature,
                             &s.m_Unk5,          &s.m_Unk6,  &s.m_AltitudeIndex, &s.m_WallCount,
                             &s.m_WallIndexStart};
    for (std::int32_t* v : order)
        *v = ReadInt32(in);
}

void CTrk::WriteSection(std::ostream& out, const TrackSection& s) const {
    if (IsCompact()) {
        for (std::int32_t v :
             {s.m_Type, s.m_Start, s.m_Length, s.m_Orientation, s.m_Unk1, s.m_Unk2, s.m_Curvature,
              s.m_Unk3, s.m_Unk5, s.m_AltitudeIndex, s.m_Unk6, s.m_WallIndexStart, s.m_WallCount})
            WriteInt32(out, v);
        // Side records follow their own section directly. The reader takes their number from
        // m_WallCount while this loop goes by the vector, so the two must agree or every later
        // section is read from the wrong position.
        for (const auto& side : s.m_SideRecords)
            for (std::int32_t v : side)
                WriteInt32(out, v);
        return;
    }
    for (std::int32_t v :
         {s.m_Type, s.m_Start, s.m_Length, s.m_Orientation, s.m_Unk3, s.m_Unk1, s.m_Unk2,
          s.m_Curvature, s.m_Unk5, s.m_Unk6, s.m_AltitudeIndex, s.m_WallCount, s.m_WallIndexStart})
        WriteInt32(out, v);
}

int CTrk::WriteToStream(std::ostream& out) {
    // Files are written into a fresh stream of their own, so there is no offset to seek to.
    if (!m_TablesPresent) {
        LogErr() << StrFormat("Cannot write %s: its track definition was not read", m_Name.c_str())
                 << std::endl;
        return 0;
    }
    // The counts are written as stored and not derived from the vectors. Code that adds or removes
    // records must also update the section, lateral and wall block figures, or the file will be
    // split wrongly when read back.
    for (std::int32_t v : {m_Header0, m_Version, m_TrackLength, m_LateralCount, m_SectionCount,
                           m_WallBlockSize, m_Header6})
        WriteInt32(out, v);
    for (std::int32_t v : m_Laterals)
        WriteInt32(out, v);
    for (std::int32_t v : m_SectionOffsets)
        WriteInt32(out, v);
    for (const AltitudeSection& a : m_Altitudes)
        for (std::int32_t v : {a.m_Delta1, a.m_Delta2, a.m_Delta3, a.m_StartHeight, a.m_Delta4,
                               a.m_Delta5, a.m_UnknownX, a.m_UnknownY})
            WriteInt32(out, v);
    for (const WallSection& w : m_Walls) {
        WriteInt32(out, w.m_From);
        WriteInt32(out, w.m_To);
        WriteInt32(out, w.m_Surface);
        // Compact walls stop after three values, mirroring the reader; the other fields of such a
        // wall are not saved.
        if (IsCompact())
            continue;
        for (std::int32_t v : {w.m_Unk1, w.m_Height, w.m_Unk2, w.m_Reserved1, w.m_Reserved2})
            WriteInt32(out, v);
    }
    // The leftover bytes go between the walls and the sections, where they were read. In the usual
    // case the vector is empty and this writes zero bytes.
    out.write(reinterpret_cast<const char*>(m_WallBlockTail.data()),
              static_cast<std::streamsize>(m_WallBlockTail.size()));
    for (const TrackSection& s : m_Sections)
        WriteSection(out, s);
    // A failed stream stays failed, so one test at the end covers all the writes above.
    return out ? 1 : 0;
}

void CTrk::AddToTree(TreeItem parent, ITreePanel& panel) {
    // Adds a single placeholder; the real content replaces it when ExpandSubTree runs.
    m_SubTreeItem = panel.AddItem(parent, "SubTree", TreeImage::File);
}

void CTrk::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    // The placeholder's handle doubles as the "not expanded yet" mark. It is reset below, so a
    // second call returns here and does not add the lines twice.
    if (!m_SubTreeItem)
        return;
    panel.DeleteItem(m_SubTreeItem);
    m_SubTreeItem = kNoItem;
    // The result is not looked at here. Whether the tables arrived is decided further down by
    // m_TablesPresent, after the header lines have been listed.
    Load(1);

    CProgress progress;
    panel.SetRedraw(false);
    progress.Update("Loading Laterals", 0);
    panel.AddItem(parent, StrFormat("Version %d ", m_Version), TreeImage::File);
    panel.AddItem(parent,
                  StrFormat("Track Length %d Meters (%d)", m_TrackLength / 19685, m_TrackLength),
                  TreeImage::File);
    panel.AddItem(parent, StrFormat("Number Of Laterals %d ", m_LateralCount), TreeImage::File);
    panel.AddItem(parent, StrFormat("Number Of Section? %d ", m_SectionCount), TreeImage::File);
    TreeItem laterals =
        panel.AddItem(parent, LabelledDecimal("Laterals ", m_LateralCount), TreeImage::File);
    // The header's count and the table's fixed length can differ, so the smaller one rules: a
    // count of 20 in the full layout lists 16 lines. A negative count is raised to 0 before the
    // cast, which would otherwise make it enormous.
    const std::size_t shown =
        std::min(m_Laterals.size(), static_cast<std::size_t>(std::max(m_LateralCount, 0)));
    for (std::size_t i = 0; i < shown; ++i)
        panel.AddItem(laterals, StrFormat("Laterals[%d] %d ", static_cast<int>(i), m_Laterals[i]),
                      TreeImage::File);

    progress.Update("Loading Altitudes", 10);
    TreeItem offsets =
        panel.AddItem(parent, LabelledDecimal("Sections Offsets ", m_SectionCount), TreeImage::File);
    // This early exit has to turn redrawing back on itself, because it was switched off above and
    // the call at the end is not reached.
    if (!m_TablesPresent) {
        ShowMessage("Cannot Load TRK file for this type");
        progress.Update("Aborted", 100);
        panel.SetRedraw(true);
        return;
    }
    for (std::size_t i = 0; i < m_SectionOffsets.size(); ++i)
        panel.AddItem(
            offsets,
            StrFormat("Track Section Offsets[%d] %d ", static_cast<int>(i), m_SectionOffsets[i]),
            TreeImage::File);

    // The three long lists and each record's values are added when the panel needs them: a
    // large track has millions of these lines.
    TreeItem altitudes = panel.AddItem(
        parent, StrFormat("Altitudes %lld", static_cast<long long>(m_AltitudeCount)), TreeImage::File);
    // The callbacks run after this function has returned. They hold this and references to vector
    // elements, so the CTrk must outlive the tree items and its tables must not be resized or
    // cleared while those items exist.
    panel.AddChildrenLater(altitudes, [this](ITreePanel& tree, TreeItem list) {
        AddChildrenInBatches(tree, list, [this](ITreePanel& p, TreeItem under, std::size_t k) {
            // Returning false marks the end of the list; the size is tested at each call, so an
            // empty table simply gives no lines.
            if (k >= m_Altitudes.size())
                return false;
            AltitudeSection& a = m_Altitudes[k];
            // The records are grouped by section, so division recovers both positions: with 5
            // laterals, record 12 belongs to section 2 and is lateral 3 of 5. The divisor cannot
            // be 0, since the table has sections times laterals entries and would then be empty.
            const auto l = static_cast<std::size_t>(m_LateralCount);
            TextBuilder text;
            AppendAltitudeText(text, static_cast<int>(k), static_cast<int>(k / l),
                               static_cast<int>(k % l + 1), m_LateralCount, a.m_StartHeight);
            TreeItem item = p.AddItem(under, text.View(), TreeImage::File);
            p.SetItemObject(item, &a);
            p.AddChildrenLater(item, [&a](ITreePanel& q, TreeItem at) {
                AddLabelledDecimal(q, at, "Delta 1 = ", a.m_Delta1);
                AddLabelledDecimal(q, at, "Delta 2 = ", a.m_Delta2);
                AddLabelledDecimal(q, at, "Delta 3 = ", a.m_Delta3);
                AddLabelledDecimal(q, at, "Start Height = ", a.m_StartHeight);
                AddLabelledDecimal(q, at, "Delta 4 = ", a.m_Delta4);
                AddLabelledDecimal(q, at, "Delta 5 = ", a.m_Delta5);
                AddLabelledDecimal(q, at, "Unknown (X?) = ", a.m_UnknownX);
                AddLabelledDecimal(q, at, "Unknown (Y?) = ", a.m_UnknownY);
            });
            return true;
        });
    });

    progress.Update("Loading Walls", 50);
    TreeItem walls =
        panel.AddItem(parent, StrFormat("Walls %lld", static_cast<long long>(m_WallCount)), TreeImage::File);
    panel.AddChildrenLater(walls, [this](ITreePanel& tree, TreeItem list) {
        AddChildrenInBatches(tree, list, [this](ITreePanel& p, TreeItem under, std::size_t k) {
            if (k >= m_Walls.size())
                return false;
            WallSection& w = m_Walls[k];
            TreeItem item =
                AddIndexedItem(p, under, "Walls[", static_cast<int>(k), "] ", TreeImage::File);
            // Ties the line to the wall record itself and not to a copy, by an address inside
            // m_Walls.
            p.SetItemObject(item, &w);
            p.AddChildrenLater(item, [&w](ITreePanel& q, TreeItem at) {
                AddLabelledDecimal(q, at, "From = ", w.m_From);
                AddLabelledDecimal(q, at, "To = ", w.m_To);
                TextBuilder surface;
                surface << "Surface = ";
                surface.Decimal(w.m_Surface);
                // The name is looked up each time the lines are made, so it matches the number
                // printed just before it. An unlisted surface still gets a text, the placeholder
                // from SurfaceName.
                surface << " = " << SurfaceName(w.m_Surface).c_str();
                q.AddItem(at, surface.View(), TreeImage::Value);
                AddLabelledDecimal(q, at, "Height = ", w.m_Height);
                AddLabelledDecimal(q, at, "Unk1 = ", w.m_Unk1);
                AddLabelledDecimal(q, at, "Unk2 = ", w.m_Unk2);
            });
            return true;
        });
    });

    progress.Update("Loading Sections", 80);
    TreeItem sections = panel.AddItem(parent, LabelledDecimal("Track Sections ", m_SectionCount),
                                      TreeImage::StraightSection);
    panel.AddChildrenLater(sections, [this](ITreePanel& tree, TreeItem list) {
        AddChildrenInBatches(tree, list, [this](ITreePanel& p, TreeItem under, std::size_t i) {
            if (i >= m_Sections.size())
                return false;
            TrackSection& s = m_Sections[i];
            // The icon depends on the section, so it is fixed when its batch of lines is added and
            // does not follow later changes to the section by itself.
            TreeItem item =
                AddIndexedItem(p, under, "Section[", static_cast<int>(i), "] ", s.TreeImage());
            p.SetItemObject(item, &s);
            // Runs when the panel asks for the children, so the values listed are those the
            // section holds at that moment, for instance the starts rewritten by UpdateTrack.
            p.AddChildrenLater(item, [&s](ITreePanel& q, TreeItem at) { AddSectionValues(q, at, s); });
            return true;
        });
    });
    progress.Update("Finished", 100);
    // Pairs with the SetRedraw(false) near the top; the deferred lists are filled later, outside
    // this pair.
    panel.SetRedraw(true);
}
