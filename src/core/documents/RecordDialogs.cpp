/*
 * Implements value dialogs for track sections, walls, altitudes and cameras as models that run
 * without a window. Each works on a copy of the record: Text formats a field from the copy, Store
 * writes a number back into it, and Refuse or RefuseOk can hold a bad value or the whole OK back.
 * The track dialogs share one template driven by EditedFields, so a field number is a position in
 * that table. The Run functions at the end choose the dialog, run it and copy the values back only
 * when it was confirmed.
 */
#include "documents/RecordDialogs.h"

#include "documents/RecordEdits.h"
#include "documents/TrackFieldNotes.h"
#include "foundations/Format.h"
#include "track/Trk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Indexed by field number, so the order must stay that of EditedFields for the record;
// CTrackEdit::Refuse also relies on positions 10, 11 and 12.
constexpr const char* kSectionLabels[] = {
    "Type", "Start", "Length", "Orientation", "Unk1", "Unk2", "Unk3", "Unk4 (Curvature)",
    "Unk5", "Unk6", "Altitude Index", "Wall Count", "Wall Index",
};
constexpr const char* kWallLabels[] = {"From", "To", "Surface", "Height", "Unknown", "Unknown"};
// Two entries longer than the record's eight fields: the last two label the read-only boxes
// kNextStart and kHeld.
constexpr const char* kAltitudeLabels[] = {
    "Delta1 (d1)", "Delta2 (d2)", "Delta3 (d3)", "Start", "Delta4", "Delta5", "X", "Y",
    "Next Section Start =Start + d1+d2+d3", "Next Section Start:",
};

// The pointer is never read; its type alone picks the label table, which lets the template call
// LabelOf for any of the three records.
const char* LabelOf(const TrackSection*, int i) { return kSectionLabels[i]; }
const char* LabelOf(const WallSection*, int i) { return kWallLabels[i]; }
const char* LabelOf(const AltitudeSection*, int i) { return kAltitudeLabels[i]; }

bool FitsInt32(std::int64_t v) {
    return v >= std::numeric_limits<std::int32_t>::min() &&
           v <= std::numeric_limits<std::int32_t>::max();
}

// Truncated toward zero as the panel's coordinates are; far-off points are held at the
// edge of what an int holds rather than wrapped.
int PanelCoordinate(double v) {
    // Written as a negated comparison so that NaN also lands here; it would pass both plain
    // comparisons and reach the cast, which is undefined for it.
    if (!(v > -1e9))
        return -1000000000;
    if (v > 1e9)
        return 1000000000;
    return static_cast<int>(v);
}
} // namespace

template <class Record> int CTrackRecordDialog<Record>::FieldCount() const {
    return static_cast<int>(EditedFields(&m_Values).size());
}
template <class Record> std::string CTrackRecordDialog<Record>::Label(int field) const {
    return LabelOf(&m_Values, field);
}
template <class Record> std::string CTrackRecordDialog<Record>::Text(int field) const {
    return FormatDialogInt(m_Values.*EditedFields(&m_Values)[static_cast<std::size_t>(field)]);
}
// Checks the field number before indexing, so a field outside the record's table gets an empty
// tip.
template <class Record> std::string CTrackRecordDialog<Record>::ToolTip(int field) const {
    auto fields = EditedFields(&m_Values);
    if (field < 0 || field >= static_cast<int>(fields.size()))
        return {};
    auto member = fields[static_cast<std::size_t>(field)];
    return TrackFieldTip(NoteOf(member), m_Values.*member);
}
template <class Record> void CTrackRecordDialog<Record>::Store(int field, double value) {
    m_Values.*EditedFields(&m_Values)[static_cast<std::size_t>(field)] =
        static_cast<std::int32_t>(value);
}
template <class Record>
std::unique_ptr<CEdit> CTrackRecordDialog<Record>::MakeEdit(Record& record) const {
    // The edit takes its "before" values from the record as it is at this call, not from the copy
    // made when the dialog opened.
    return MakeTrackRecordEdit(record, m_Values);
}

// The member templates are defined in this source file, so each record type needs its
// instantiation here for other files to link; a new record type needs a line too.
template class CTrackRecordDialog<TrackSection>;
template class CTrackRecordDialog<WallSection>;
template class CTrackRecordDialog<AltitudeSection>;

CTrackEdit::CTrackEdit(const TrackSection& section) : CTrackRecordDialog(section) {
    m_Caption = kCaption;
}

std::optional<std::string> CTrackEdit::Refuse(int field, double value) const {
    // Indices into the TRK's tables are held to them once changed; what the file came with
    // is kept as it is.
    const CTrk* trk = m_Opened.m_Trk;
    // Without a TRK there are no tables to measure against, so every value is accepted.
    if (!trk)
        return std::nullopt;
    const auto v = static_cast<std::int64_t>(value);
    const auto walls = static_cast<std::int64_t>(trk->m_Walls.size());
    const auto altitudes = static_cast<std::int64_t>(trk->m_Altitudes.size());
    // With 5 altitudes, 0 to 4 are accepted; 5 is refused unless the section was opened with 5.
    if (field == 10 && v != m_Opened.m_AltitudeIndex && (v < 0 || v >= altitudes))
        return StrFormat("Altitude %lld is not in the track's table of %lld altitudes.",
                         static_cast<long long>(v), static_cast<long long>(altitudes));
    if (field == 11 && v < 0)
        return OutOfRangeMessage(Label(field), 0, std::numeric_limits<std::int32_t>::max());
    if (field == 12 && v != m_Opened.m_WallIndexStart && (v < 0 || v >= walls))
        return StrFormat("Wall %lld is not in the track's table of %lld walls.",
                         static_cast<long long>(v), static_cast<long long>(walls));
    return std::nullopt;
}

// Works from m_Opened, so values typed since the dialog opened do not alter the drawing. Wall k of
// the section is paired with altitude k, counted from their two start indices.
std::vector<ProfileLine> CTrackEdit::WallProfile(int width, int height) const {
    std::vector<ProfileLine> lines;
    const CTrk* trk = m_Opened.m_Trk;
    const std::int64_t s = m_Opened.m_WallIndexStart;
    const std::int64_t n = m_Opened.m_WallCount;
    const std::int64_t a = m_Opened.m_AltitudeIndex;
    if (!trk || n <= 0 || s < 0 || a < 0)
        return lines;
    // The sums are 64-bit, so large indices cannot wrap past the check. Ending exactly at the
    // table's end is fine: start 3 and count 2 in a table of 5 uses entries 3 and 4.
    if (s + n > static_cast<std::int64_t>(trk->m_Walls.size()) ||
        a + n > static_cast<std::int64_t>(trk->m_Altitudes.size()))
        return lines;
    auto wall = [&](std::int64_t k) -> const WallSection& {
        return trk->m_Walls[static_cast<std::size_t>(s + k)];
    };
    // Scaled to fit: lateral offsets and heights vary in sign and size from track to track
    // (mirrored sections run right to left), so the drawing takes its bounds from the values,
    // one scale for both directions, centred in the panel with a margin.
    struct Edge {
        double x, ground, top;
    };
    std::vector<Edge> edges;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::int64_t k = 0; k < n; ++k) {
        const WallSection& w = wall(k);
        const AltitudeSection& alt = trk->m_Altitudes[static_cast<std::size_t>(a + k)];
        Edge e{double(w.m_From), double(alt.m_StartHeight),
               double(alt.m_StartHeight) + double(w.m_Height)};
        // The bounds start from the first wall rather than from zero; otherwise a section far from
        // the origin would be shrunk to make room for it.
        if (k == 0) {
            minX = maxX = e.x;
            minY = maxY = e.ground;
        }
        minX = std::min(minX, e.x);
        maxX = std::max(maxX, e.x);
        // A negative height puts the top below the ground, so both ends count for both bounds.
        minY = std::min({minY, e.ground, e.top});
        maxY = std::max({maxY, e.ground, e.top});
        edges.push_back(e);
    }
    constexpr int kMargin = 10;
    // Keeps at least one pixel to draw in when the panel is smaller than its margins, so the scale
    // stays positive.
    const double availableX = std::max(1, width - 2 * kMargin);
    const double availableY = std::max(1, height - 2 * kMargin);
    const double rangeX = maxX - minX;
    const double rangeY = maxY - minY;
    // Stays 1 when both ranges are zero, as for a single wall without height, which avoids
    // dividing by zero.
    double scale = 1;
    if (rangeX > 0 && rangeY > 0)
        scale = std::min(availableX / rangeX, availableY / rangeY);
    else if (rangeX > 0)
        scale = availableX / rangeX;
    else if (rangeY > 0)
        scale = availableY / rangeY;
    // Half the unused space goes on each side. For a 220 by 120 panel with ranges 50 and 100, the
    // space is 200 by 100, the scale min(4, 1) = 1, left is 10 + 150 / 2 = 85 and bottom is 110.
    const double left = kMargin + (availableX - rangeX * scale) / 2;
    const double bottom = kMargin + availableY - (availableY - rangeY * scale) / 2;
    auto sx = [&](double x) { return PanelCoordinate(left + (x - minX) * scale); };
    // Subtracts because panel rows count downward while heights count upward.
    auto sy = [&](double y) { return PanelCoordinate(bottom - (y - minY) * scale); };
    int px = 0, py = 0;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const int x = sx(edges[k].x);
        const int y = sy(edges[k].ground);
        // The stroke goes in before the ground line that joins it to the previous wall, so n walls
        // give 2n - 1 lines.
        lines.push_back({x, y, x, sy(edges[k].top)});
        if (k > 0)
            lines.push_back({px, py, x, y});
        px = x;
        py = y;
    }
    return lines;
}

CAlltitudeEditor::CAlltitudeEditor(const AltitudeSection& altitude)
    : CTrackRecordDialog(altitude) {
    m_Caption = kCaption;
}

std::string CAlltitudeEditor::Label(int field) const {
    return kAltitudeLabels[field];
}

// The two read-only boxes have no member in the record and must be answered here, before the base
// class indexes its field table.
std::string CAlltitudeEditor::Text(int field) const {
    if (field == kNextStart)
        return std::to_string(NextStart());
    if (field == kHeld)
        return "0";
    return CTrackRecordDialog::Text(field);
}

std::string CAlltitudeEditor::Note(int field) const {
    if (field == kDelta4)
        return "Delta1 * 3";
    if (field == kDelta5)
        return "Delta2 * 2";
    return {};
}

std::string CAlltitudeEditor::ToolTip(int field) const {
    if (field == kNextStart)
        return TrackFieldTip({"The next section's start height: Start + d1 + d2 + d3.",
                              TrackReading::Length},
                             NextStart());
    if (field == kHeld)
        return {};
    return CTrackRecordDialog::ToolTip(field);
}

// The first term is widened so the whole sum runs in 64 bits: two deltas of 2000000000 give
// 4000000000 instead of overflowing.
std::int64_t CAlltitudeEditor::NextStart() const {
    return static_cast<std::int64_t>(m_Values.m_Delta1) + m_Values.m_Delta2 + m_Values.m_Delta3 +
           m_Values.m_StartHeight;
}

// Drops writes to the two read-only boxes, which would index past the record's fields in the base
// class.
void CAlltitudeEditor::Store(int field, double value) {
    if (field < kNextStart)
        CTrackRecordDialog::Store(field, value);
}

// Reports one stale term at a time, Delta 4 first.
std::optional<std::string> CAlltitudeEditor::RefuseOk() const {
    if (m_Delta4Stale)
        return std::string(kDelta4Stale);
    if (m_Delta5Stale)
        return std::string(kDelta5Stale);
    return std::nullopt;
}

// Computes the derived term in 64 bits and refuses a result that does not fit: Delta 1 of
// 800000000 would give 2400000000, above 2147483647. A refusal leaves both the old value and the
// stale mark, so OK stays blocked.
std::optional<std::string> CAlltitudeEditor::OnButton(int button) {
    const bool four = button == kCalculate4;
    const std::int64_t v = four ? 3 * static_cast<std::int64_t>(m_Values.m_Delta1)
                                : 2 * static_cast<std::int64_t>(m_Values.m_Delta2);
    if (!FitsInt32(v))
        return OutOfRangeMessage(Label(four ? kDelta4 : kDelta5),
                                 std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
    (four ? m_Values.m_Delta4 : m_Values.m_Delta5) = static_cast<std::int32_t>(v);
    (four ? m_Delta4Stale : m_Delta5Stale) = false;
    return std::nullopt;
}

// Any change of the text marks the term, even one back to the old number. Typing into Delta 4 or
// Delta 5 does not clear the mark; the Calculate button does.
void CAlltitudeEditor::OnTextChanged(int field) {
    if (field == kDelta1)
        m_Delta4Stale = true;
    else if (field == kDelta2)
        m_Delta5Stale = true;
}

namespace {
constexpr const char* kCameraLabels[] = {
    "Camera Unknown 1: (Distance from Start?)",
    "Camera Unknown 2: (Distance from road center?)",
    "Camera Unknown 3: (Height of Camera?)",
    "Camera Unknown 4: (Camera Change over point?)",
    "Camera Unknown 5: (Fixed (1) or Moving Camera (0))",
    "Camera Unknown 6: (Initial Zoom Begin?)",
    "Camera Unknown 7: (Zoom in for 1st 1/2)",
    "Camera Unknown 8: (Zoom in for 2nd 1/2)",
    "Camera Unknown 9: (Focus orientation)",
    "Camera Unknown 10: (Camera tilt (up/down))",
    "Camera Unknown 11:(Picture \"orientation\")",
    "Camera Unknown 12: (Camera Type)",
    "Camera Unknown 13:",
    "Camera Unknown 14:",
};
} // namespace

CCamEdit::CCamEdit(bool carCamera, const CameraRecord& values)
    : m_CarCamera(carCamera), m_Values(values) {
    m_Caption = kCaption;
}

std::string CCamEdit::Label(int field) const {
    return kCameraLabels[field];
}

// Record values are numbered from 1 and dialog fields from 0, so field 0 shows value 1. TypeOf,
// Enabled and Store shift by one in the same way.
std::string CCamEdit::Text(int field) const {
    const int k = field + 1;
    return CameraRecord::IsInteger(k) ? FormatDialogInt(m_Values.Int(k))
                                      : FormatDialogFloat(m_Values.Float(k));
}

CValueDialog::FieldType CCamEdit::TypeOf(int field) const {
    return CameraRecord::IsInteger(field + 1) ? FieldType::Integer : FieldType::Float;
}

bool CCamEdit::Enabled(int field) const {
    // Car cameras have no values 10 to 14.
    return !m_CarCamera || field + 1 < 10;
}

// The same IsInteger test as in Text and TypeOf picks the accessor, so a value is written in the
// form it is read.
void CCamEdit::Store(int field, double value) {
    const int k = field + 1;
    if (CameraRecord::IsInteger(k))
        m_Values.Int(k) = static_cast<std::int32_t>(value);
    else
        m_Values.Float(k) = static_cast<float>(value);
}

namespace {
// On cancel the caller's values stay untouched, since the dialog changed only its own copy.
template <class Dialog, class Record> bool RunOn(Record& values) {
    Dialog dialog(values);
    if (!RunDialog(dialog))
        return false;
    values = dialog.m_Values;
    return true;
}
} // namespace

// Finds the dialog from the object's dynamic type. Any other kind of object returns false, which a
// caller cannot tell from a cancel.
bool RunTrackRecordDialog(Observer& values) {
    if (auto* s = dynamic_cast<TrackSection*>(&values))
        return RunOn<CTrackEdit>(*s);
    if (auto* w = dynamic_cast<WallSection*>(&values))
        return RunOn<CWallEdit>(*w);
    if (auto* a = dynamic_cast<AltitudeSection*>(&values))
        return RunOn<CAlltitudeEditor>(*a);
    return false;
}

bool RunCameraDialog(CameraRecord& values, bool carCamera) {
    CCamEdit dialog(carCamera, values);
    if (!RunDialog(dialog))
        return false;
    values = dialog.m_Values;
    return true;
}
