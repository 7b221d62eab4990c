/*
 * Lets the user change a few values at a time: a plane, a handle's offsets, a number, a file name
 * or the track-tree settings. Each dialog object works on its own copy of the values, and the Run
 * functions hand them back only after RunDialog returns true, so a cancelled dialog changes
 * nothing. A plane can also come back as an edit of its record through MakeEdit. The two check
 * boxes go into the profile in OnOk, where TreeOnOpenFrom reads them.
 */
#include "documents/SmallDialogs.h"

#include "documents/DatDocument.h"
#include "documents/FieldEdit.h"
#include "documents/ProjectSettings.h"
#include "foundations/Format.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "model3do/Tables.h"

#include <cmath>
#include <limits>

CEditPlanes::CEditPlanes(C3do* file, CFourValues& record) : m_File(file), m_Record(record) {
    m_Caption = kCaption;
    for (std::size_t i = 0; i < 4; ++i)
        m_Values[i] = record.m_Values[i].m_Value;
}

std::string CEditPlanes::Label(int field) const {
    static constexpr const char* labels[] = {"A:", "B:", "C:", "D:"};
    return labels[field];
}

std::optional<std::string> CEditPlanes::Refuse(int field, double value) const {
    // The values are edited as doubles but must fit a float, whose limit is about 3.4e38: 1e39 and
    // -1e39 are refused, 3e38 is accepted.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return StrFormat("%s is too large for a single-precision number.", Label(field).c_str());
    return std::nullopt;
}

std::unique_ptr<CEdit> CEditPlanes::MakeEdit() const {
    std::array<double, 4> before{};
    for (std::size_t i = 0; i < 4; ++i)
        before[i] = m_Record.m_Values[i].m_Value;
    // The setter holds the record itself and not the dialog, so the dialog may be destroyed before
    // the edit. The record must live as long as the edit can be applied.
    CFourValues* r = &m_Record;
    return std::make_unique<CValuesEdit<std::array<double, 4>>>(
        "Edit Plane", m_File, before, m_Values,
        [r](const std::array<double, 4>& v) {
            for (std::size_t i = 0; i < 4; ++i)
                r->m_Values[i].m_Value = v[i];
        },
        Change{ChangeTarget::Record, ChangeKind::Changed, m_File, &m_Record, -1});
}

std::optional<std::string> CImageFileEditor::RefuseText(int, const std::string& text) const {
    // The game finds textures, sprites and objects by name: an empty one names nothing.
    if (text.empty())
        return std::string("A file name cannot be empty.");
    if (text.size() > kMaxName) {
        // Short lines: a long name pasted in would stretch the message across the screen.
        constexpr std::size_t kShown = 24;
        // A name of 30 characters is shown as its first 24 and three dots, while the count in the
        // message is still 30; one of 13 to 24 characters is shown whole.
        std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
        return StrFormat("A file name can have at most %d characters.\n\"%s\" has %d.",
                         static_cast<int>(kMaxName), shown.c_str(),
                         static_cast<int>(text.size()));
    }
    // The string table ends each name with a zero byte.
    if (text.find('\0') != std::string::npos)
        return std::string("A file name cannot hold a zero character.");
    return std::nullopt;
}

CProjectSettingsDialog::CProjectSettingsDialog(const CDatDocument& document, IProfile& profile)
    : m_Profile(profile) {
    m_Caption = ProjectSettings::kCaption;
    ProjectSettings s = ProjectSettingsFor(document);
    m_Output = s.outputTrackFile;
    m_Directory = s.trackDirectory;
    // The defaults for missing keys, 0 here and 1 below, must stay those of TreeOnOpenFrom, or the
    // boxes would show something other than what opening a track does.
    m_AlwaysLoad = profile.GetProfileInt(kTreeSection, kAlwaysLoadTreeKey, 0) != 0;
    m_Ask = profile.GetProfileInt(kTreeSection, kAskAboutTreeKey, 1) != 0;
}

std::string CProjectSettingsDialog::Label(int field) const {
    switch (field) {
    case kOutput: return ProjectSettings::kOutputLabel;
    case kDirectory: return ProjectSettings::kDirectoryLabel;
    case kAlwaysLoad: return ProjectSettings::kAlwaysLoadTree;
    default: return ProjectSettings::kAskAboutTree;
    }
}

std::string CProjectSettingsDialog::Text(int field) const {
    switch (field) {
    case kOutput: return m_Output;
    case kDirectory: return m_Directory;
    case kAlwaysLoad: return m_AlwaysLoad ? "1" : "0";
    default: return m_Ask ? "1" : "0";
    }
}

CValueDialog::FieldType CProjectSettingsDialog::TypeOf(int field) const {
    // Relies on the order of the enum: the two text fields come before kAlwaysLoad, the check
    // boxes from it on.
    return field < kAlwaysLoad ? FieldType::Text : FieldType::Check;
}

std::string CProjectSettingsDialog::Note(int field) const {
    return field == kAsk ? ProjectSettings::kNote : std::string();
}

void CProjectSettingsDialog::Store(int field, double value) {
    if (field == kAlwaysLoad)
        m_AlwaysLoad = value != 0;
    else if (field == kAsk)
        m_Ask = value != 0;
}

void CProjectSettingsDialog::OnOk() {
    m_Profile.WriteProfileInt(kTreeSection, kAlwaysLoadTreeKey, m_AlwaysLoad ? 1 : 0);
    m_Profile.WriteProfileInt(kTreeSection, kAskAboutTreeKey, m_Ask ? 1 : 0);
}

TreeOnOpen TreeOnOpenFrom(IProfile& profile) {
    // Always loading wins over asking: 1 and 1 give Read, 0 and 1 give Ask, 0 and 0 give Skip.
    // With neither key set the defaults give Ask.
    if (profile.GetProfileInt(kTreeSection, kAlwaysLoadTreeKey, 0))
        return TreeOnOpen::Read;
    return profile.GetProfileInt(kTreeSection, kAskAboutTreeKey, 1) ? TreeOnOpen::Ask
                                                                    : TreeOnOpen::Skip;
}

bool RunPlaneDialog(std::array<double, 4>& values) {
    // A detached record: the caller makes the edit of the real one.
    CPlanes record;
    for (std::size_t i = 0; i < 4; ++i)
        record.m_Values[i].m_Value = values[i];
    // No file is needed: only MakeEdit uses it, and that is not called here.
    CEditPlanes dialog(nullptr, record);
    if (!RunDialog(dialog))
        return false;
    values = dialog.m_Values;
    return true;
}

bool RunHandleDialog(std::int32_t& stringOffset, std::int32_t& treeOffset) {
    CEditHandles dialog(stringOffset, treeOffset);
    if (!RunDialog(dialog))
        return false;
    stringOffset = dialog.m_StringOffset;
    treeOffset = dialog.m_TreeOffset;
    return true;
}

bool RunDataDialog(std::int32_t& value) {
    CDataEditor dialog(value);
    if (!RunDialog(dialog))
        return false;
    value = dialog.m_Value;
    return true;
}

std::optional<std::string> RunImageNameDialog(const std::string& current) {
    CImageFileEditor dialog(current);
    if (!RunDialog(dialog))
        return std::nullopt;
    return dialog.m_Name;
}
