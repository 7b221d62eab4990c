#pragma once

#include "cameras/CameraRecord.h"
#include "documents/Edit.h"
#include "foundations/ValueDialogs.h"
#include "track/AltitudeSection.h"
#include "track/TrackSection.h"
#include "track/WallSection.h"

#include <array>
#include <memory>
#include <vector>

class CTrk;

// The track record editors without their windows. Each holds a copy of the record's values
// (m_Values), shows them as signed decimals, and on OK takes the texts into that copy; the
// record itself changes only through the edit MakeEdit returns.
template <class Record> class CTrackRecordDialog : public CValueDialog {
public:
    explicit CTrackRecordDialog(const Record& record) : m_Values(record), m_Opened(record) {}

    int FieldCount() const override;
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int) const override { return FieldType::Integer; }
    std::string ToolTip(int field) const override;

    // The confirmed values as one edit of `record` (the record the dialog was opened on).
    std::unique_ptr<CEdit> MakeEdit(Record& record) const;

    Record m_Values;

protected:
    void Store(int field, double value) override;
    const Record m_Opened;
};

// A straight line of the wall profile panel, in the panel's pixels.
struct ProfileLine {
    int x1, y1, x2, y2;
    bool operator==(const ProfileLine&) const = default;
};

// "Track Section Editor": the thirteen values, and the wall profile of the section as opened.
class CTrackEdit : public CTrackRecordDialog<TrackSection> {
public:
    static constexpr const char* kCaption = "Track Section Editor";
    explicit CTrackEdit(const TrackSection& section);

    // The lines the profile panel draws, in drawing order, for a panel of that size: for each
    // wall a vertical stroke of its height, and from the second on a ground line from the last
    // one; scaled to fit the panel (one scale both ways, centred, a margin of 10) whatever the
    // values' sign and size. Nothing when the section has no walls, or a wall or altitude
    // record it names is not in the TRK's tables.
    std::vector<ProfileLine> WallProfile(int width, int height) const;

protected:
    std::optional<std::string> Refuse(int field, double value) const override;
};

// "Wall Editor": From, To, Surface, Height and the two unknowns; the reserved words stay.
class CWallEdit : public CTrackRecordDialog<WallSection> {
public:
    static constexpr const char* kCaption = "Wall Editor";
    explicit CWallEdit(const WallSection& wall) : CTrackRecordDialog(wall) { m_Caption = kCaption; }
};

// "Altitude Editor": the eight values, the next section's start (read-only), and the two
// "Calculate" buttons that keep Delta 4 and Delta 5 in step with Delta 1 and Delta 2. A change
// of Delta 1 or Delta 2 marks its derived term stale, and OK is refused until it is calculated.
class CAlltitudeEditor : public CTrackRecordDialog<AltitudeSection> {
public:
    static constexpr const char* kCaption = "Altitude Editor";
    static constexpr const char* kDelta4Stale = "Delta 4 must be recalculated";
    static constexpr const char* kDelta5Stale = "Delta 5 must be recalculated";
    // Field positions: the record's eight, then the two read-only boxes.
    enum { kDelta1, kDelta2, kDelta3, kStart, kDelta4, kDelta5, kX, kY, kNextStart, kHeld };
    enum { kCalculate4, kCalculate5 };

    explicit CAlltitudeEditor(const AltitudeSection& altitude);

    int FieldCount() const override { return 10; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    bool ReadOnly(int field) const override { return field >= kNextStart; }
    std::string Note(int field) const override;
    std::string ToolTip(int field) const override;
    int ButtonCount() const override { return 2; }
    std::string ButtonLabel(int) const override { return "Calculate"; }
    int ButtonField(int button) const override { return button == kCalculate4 ? kDelta4 : kDelta5; }

    // Delta 1 + Delta 2 + Delta 3 + Start.
    std::int64_t NextStart() const;

    bool m_Delta4Stale = false;
    bool m_Delta5Stale = false;

protected:
    std::optional<std::string> RefuseOk() const override;
    void Store(int field, double value) override;
    std::optional<std::string> OnButton(int button) override;
    void OnTextChanged(int field) override;
};

// "Camera Editor": values 1 to 14 of the record; for a car camera values 10 to 14 are shown
// disabled and keep what they hold. The name is neither shown nor changed.
class CCamEdit : public CValueDialog {
public:
    static constexpr const char* kCaption = "Camera Editor";
    CCamEdit(bool carCamera, const CameraRecord& values);

    int FieldCount() const override { return 14; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int field) const override;
    bool Enabled(int field) const override;

    bool m_CarCamera;
    CameraRecord m_Values;

protected:
    void Store(int field, double value) override;
};

// What a host's IEditors runs for a record: the model above on the values given, through the
// host's value dialogs; true when confirmed (the values then hold what OK took).
bool RunTrackRecordDialog(Observer& values);
bool RunCameraDialog(CameraRecord& values, bool carCamera);
