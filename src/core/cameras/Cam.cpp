/*
 * Reads camera files in three layouts, lists their records in the tree, exports them as CSV and
 * writes them back in the layout they came in. ReadFromStream picks the variant from the first 12
 * bytes and fills m_First, m_Second and m_Pit as that layout provides; WriteToStream follows the
 * same variant, so the value counts and order of the two must stay in step. Values are numbered
 * from 1, and CameraRecord::IsInteger decides whether a number is handled as an integer or a
 * float.
 */
#include "cameras/Cam.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Log.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {
// Fourteen four-byte values make 56 bytes and nine make 36. The television pit record is shorter,
// with 13 values, and is not covered by these sizes.
constexpr std::uint64_t kTvBytes = 56;
constexpr std::uint64_t kShortBytes = 36; // car cameras and the untagged records
constexpr int kCarCameras = 6;

bool HeaderIs(const std::array<std::uint8_t, 12>& header, const char* tag) {
    // Compared as zero-terminated text: "MACT" followed by anything but a zero byte is not it.
    return std::strncmp(reinterpret_cast<const char*>(header.data()), tag, 5) == 0;
}

void ReadValue(BinaryReader& in, CameraRecord& r, int k) {
    if (CameraRecord::IsInteger(k))
        r.Int(k) = ReadInt32(in);
    else
        r.Float(k) = ReadFloat(in);
}

void WriteValue(std::ostream& out, const CameraRecord& r, int k) {
    if (CameraRecord::IsInteger(k))
        WriteInt32(out, r.Int(k));
    else
        WriteFloat(out, r.Float(k));
}

// The untagged variant holds every value as an integer.
void ReadUntagged(BinaryReader& in, CameraRecord& r) {
    // The integer is kept beside its float copy even for float values, because StoredInteger needs
    // it to tell an unedited value from an edited one.
    for (int k = 1; k <= 9; ++k) {
        r.Int(k) = ReadInt32(in);
        if (!CameraRecord::IsInteger(k))
            r.Float(k) = static_cast<float>(r.Int(k));
    }
}

// Gives the integer to write for a value of an untagged record. For example, 16777217 becomes the
// float 16777216; unedited, it still equals the converted integer, so 16777217 is written. Edited
// to 2.5, it no longer matches and is written as 3.
std::int32_t StoredInteger(const CameraRecord& r, int k) {
    if (CameraRecord::IsInteger(k))
        return r.Int(k);
    const float f = r.Float(k);
    // Unedited values go back as the integers they were read from, even where a float cannot
    // hold them exactly; edited ones are rounded into range.
    if (f == static_cast<float>(r.Int(k)))
        return r.Int(k);
    if (!std::isfinite(f))
        return 0;
    // The limits are compared as doubles, which hold both exactly, whereas a float would round
    // 2147483647 up to 2147483648. They come before the cast because converting an out-of-range
    // value to an integer is undefined.
    const double v = std::round(static_cast<double>(f));
    if (v <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

void WriteUntagged(std::ostream& out, const CameraRecord& r) {
    for (int k = 1; k <= 9; ++k)
        WriteInt32(out, StoredInteger(r, k));
}

std::string ValueText(const CameraRecord& r, int k) {
    return CameraRecord::IsInteger(k) ? StrFormat("%d", r.Int(k))
                                      : StrFormat("%f", static_cast<double>(r.Float(k)));
}
} // namespace

int CCam::LoadFromPath(const std::string& path) {
    auto in = BinaryReader::OpenFile(path);
    if (!in)
        return 0;
    return ReadFromStream(*in);
}

// Reads a list's count and accepts it only if that many records fit in the bytes left, so the
// caller never allocates for a count the data cannot back. Three television cameras, for example,
// need 3 * 56 = 168 bytes. The sign is tested first because a negative count would turn huge when
// cast to unsigned.
bool CCam::ReadCount(BinaryReader& in, std::uint64_t recordBytes, std::int32_t& count) {
    count = ReadInt32(in);
    if (count >= 0 && static_cast<std::uint64_t>(count) * recordBytes <= in.Remaining())
        return true;
    LogErr() << StrFormat("Cannot read %s: it gives %d cameras of %d bytes, but only %llu bytes "
                          "follow",
                          m_Name.c_str(), count, static_cast<int>(recordBytes),
                          static_cast<unsigned long long>(in.Remaining()))
             << std::endl;
    // Both lists go, since a bad second count is found only after the first list has been filled.
    m_First.clear();
    m_Second.clear();
    m_FirstCount = m_SecondCount = 0;
    return false;
}

int CCam::ReadFromStream(BinaryReader& in) {
    if (m_Loaded)
        return 1;
    // Remembered because an untagged file has no header: the 12 bytes read next are then already
    // its first count and what follows, and have to be read again.
    m_ReadPos = in.Tell();
    in.Read(m_Header.data(), m_Header.size());
    if (HeaderIs(m_Header, "MACC")) {
        m_Variant = Variant::Car;
        m_CarCameras = 1;
        // This layout stores no count; six records of nine values follow the header directly.
        m_FirstCount = kCarCameras;
        m_First.assign(kCarCameras, CameraRecord{});
        for (int i = 0; i < kCarCameras; ++i) {
            CameraRecord& r = m_First[static_cast<std::size_t>(i)];
            for (int k = 1; k <= 9; ++k)
                ReadValue(in, r, k);
            r.m_Name = StrFormat("Car Camera(%d)", i);
        }
        return 1;
    }
    const bool tv = HeaderIs(m_Header, "MACT");
    m_Variant = tv ? Variant::Television : Variant::Untagged;
    if (!tv) {
        in.Seek(m_ReadPos);
        m_FirstCount = m_SecondCount = 0;
    }
    const std::uint64_t recordBytes = tv ? kTvBytes : kShortBytes;
    auto readList = [&](std::vector<CameraRecord>& list, std::int32_t& count, const char* name) {
        if (!ReadCount(in, recordBytes, count))
            return false;
        list.assign(static_cast<std::size_t>(count), CameraRecord{});
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (tv)
                for (int k = 1; k <= 14; ++k)
                    ReadValue(in, list[i], k);
            else
                ReadUntagged(in, list[i]);
            list[i].m_Name = StrFormat("%s(%d)", name, static_cast<int>(i));
        }
        return true;
    };
    // The lists lie one after the other, so TV1 must be read to its end before TV2's count can be
    // found; if TV1 fails, TV2 is not tried.
    if (!readList(m_First, m_FirstCount, "TV1") || !readList(m_Second, m_SecondCount, "TV2"))
        return 0;
    m_Pit = CameraRecord{};
    if (tv) {
        // The pit record has no fourteenth value in the file; it keeps what a fresh CameraRecord
        // holds, though the tree and the CSV still show it.
        for (int k = 1; k <= 13; ++k)
            ReadValue(in, m_Pit, k);
    } else {
        // An integer stands between the second list and the pit record in this layout only; it is
        // kept so that writing can put it back.
        m_Between = ReadInt32(in);
        ReadUntagged(in, m_Pit);
    }
    // The number continues from the TV2 names: after TV2(0) to TV2(2) comes Pit(3).
    m_Pit.m_Name = StrFormat("Pit(%d)", m_SecondCount);
    return 1;
}

int CCam::WriteToStream(std::ostream& out) {
    // Files are written into a fresh stream of their own, so there is no read position to
    // return to.
    switch (m_Variant) {
    case Variant::Car:
        out.write(reinterpret_cast<const char*>(m_Header.data()), 12);
        for (std::size_t i = 0; i < m_First.size(); ++i) {
            for (int k = 1; k <= 9; ++k)
                WriteValue(out, m_First[i], k);
            m_First[i].m_Name = StrFormat("Car Camera(%d)", static_cast<int>(i));
        }
        break;
    case Variant::Television:
        out.write(reinterpret_cast<const char*>(m_Header.data()), 12);
        // The count comes from its own field while the loop runs over the vector, so code that
        // adds or removes records must update both or the file will be misread. The same holds for
        // the second list and the untagged layout.
        WriteInt32(out, m_FirstCount);
        for (const CameraRecord& r : m_First)
            for (int k = 1; k <= 14; ++k)
                WriteValue(out, r, k);
        WriteInt32(out, m_SecondCount);
        for (const CameraRecord& r : m_Second)
            for (int k = 1; k <= 14; ++k)
                WriteValue(out, r, k);
        for (int k = 1; k <= 13; ++k)
            WriteValue(out, m_Pit, k);
        break;
    case Variant::Untagged:
        // Kept in its own form: a header would change what the simulation reads.
        WriteInt32(out, m_FirstCount);
        for (const CameraRecord& r : m_First)
            WriteUntagged(out, r);
        WriteInt32(out, m_SecondCount);
        for (const CameraRecord& r : m_Second)
            WriteUntagged(out, r);
        WriteInt32(out, m_Between);
        WriteUntagged(out, m_Pit);
        break;
    }
    // Flushing first lets a failure to write out buffered bytes show in the state tested next.
    out.flush();
    return out ? 1 : 0;
}

// The order is that of the television and untagged files: first list, second list, pit. The pit
// record is visited for car cameras too, although their file has none.
void CCam::ForEachCamera(const std::function<void(CameraRecord&)>& visit) {
    for (CameraRecord& r : m_First)
        visit(r);
    for (CameraRecord& r : m_Second)
        visit(r);
    visit(m_Pit);
}

// Writes one row of 14 values per camera, without a heading or names. Floats are rounded to two
// decimals, so the rows do not carry the exact stored values.
void CCam::ExportCsv(std::ostream& out) {
    ForEachCamera([&out](CameraRecord& r) {
        for (int k = 1; k <= 14; ++k) {
            if (k > 1)
                out << ',';
            out << (CameraRecord::IsInteger(k)
                        ? StrFormat("%d", r.Int(k))
                        : StrFormat("%2.2f", static_cast<double>(r.Float(k))));
        }
        out << '\n';
    });
}

// The map owns the explorer and the caller only borrows it. Its key is the record's address, so a
// record must stay where it is in its vector for the explorer to be found again and to point at
// the right data.
CCamera* CCam::ExplorerOf(CameraRecord& record) {
    // One per record, whenever it is listed: the items listed again show the same object.
    std::unique_ptr<CCamera>& camera = m_Cameras[&record];
    if (!camera)
        camera = std::make_unique<CCamera>(this, &record);
    return camera.get();
}

void CCam::AddCameraItem(TreeItem parent, ITreePanel& panel, const std::string& text,
                         const char* prefix, CameraRecord& record, std::vector<TreeItem>* items) {
    TreeItem item = panel.AddItem(parent, text, TreeImage::Camera);
    panel.SetItemObject(item, ExplorerOf(record));
    // A null list marks the pit camera, whose single item has its own field.
    if (items)
        items->push_back(item);
    else
        m_PitItem = item;
    for (int k = 1; k <= 14; ++k)
        panel.AddItem(item, StrFormat("%s -> arg%d? = %s", prefix, k, ValueText(record, k).c_str()),
                      TreeImage::Value);
}

void CCam::AddToTree(TreeItem parent, ITreePanel& panel) {
    Load(1);
    // Listed again after an edit: the items are new, the explorers the same.
    m_FirstItems.clear();
    m_SecondItems.clear();
    m_PitItem = kNoItem;
    if (m_CarCameras) {
        TreeItem group = panel.AddItem(parent, "Car Cameras (Unknown Format)", TreeImage::Camera);
        for (std::size_t i = 0; i < m_First.size(); ++i) {
            CameraRecord& r = m_First[i];
            TreeItem item = panel.AddItem(group, StrFormat("Car Camera[%d]", static_cast<int>(i)),
                                          TreeImage::Camera);
            panel.SetItemObject(item, ExplorerOf(r));
            m_FirstItems.push_back(item);
            // Car records are listed by this loop and not by AddCameraItem because they carry nine
            // values, not 14.
            for (int k = 1; k <= 9; ++k)
                panel.AddItem(item, StrFormat("Car -> arg%d? = %s", k, ValueText(r, k).c_str()),
                              TreeImage::Value);
        }
        return;
    }
    TreeItem tv1 =
        panel.AddItem(parent, StrFormat("Cameras TV1 %d", m_FirstCount), TreeImage::Camera);
    // Items are appended in record order, so the position in m_FirstItems equals the index in
    // m_First; the TV2 loop below keeps the same match.
    for (std::size_t i = 0; i < m_First.size(); ++i)
        AddCameraItem(tv1, panel, StrFormat("TV1 Camera[%d]", static_cast<int>(i)), "TV1",
                      m_First[i], &m_FirstItems);
    TreeItem tv2 =
        panel.AddItem(parent, StrFormat("Cameras TV2 %d", m_SecondCount), TreeImage::Camera);
    for (std::size_t i = 0; i < m_Second.size(); ++i)
        AddCameraItem(tv2, panel, StrFormat("TV2 Camera[%d]", static_cast<int>(i)), "TV2",
                      m_Second[i], &m_SecondItems);
    AddCameraItem(parent, panel, "PitLane Camera", "PitCamera", m_Pit, nullptr);
}
