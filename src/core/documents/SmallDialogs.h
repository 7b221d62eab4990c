#pragma once

#include "documents/Edit.h"
#include "foundations/ValueDialogs.h"

#include <array>
#include <memory>
#include <string>

class C3do;
class CFourValues;
class CImageFile;
class IProfile;
class CDatDocument;

// "Plane Editor" on a plane or a normal record: A, B, C, D.
class CEditPlanes : public CValueDialog {
public:
    static constexpr const char* kCaption = "Plane Editor";
    CEditPlanes(C3do* file, CFourValues& record);

    int FieldCount() const override { return 4; }
    std::string Label(int field) const override;
    std::string Text(int field) const override { return FormatDialogDouble(m_Values[Index(field)]); }
    // Held in double precision, so that OK without a change writes back what was read.
    FieldType TypeOf(int) const override { return FieldType::Double; }
    std::unique_ptr<CEdit> MakeEdit() const;

    std::array<double, 4> m_Values{};

protected:
    void Store(int field, double value) override { m_Values[Index(field)] = value; }
    std::optional<std::string> Refuse(int field, double value) const override;

private:
    static std::size_t Index(int field) { return static_cast<std::size_t>(field); }
    C3do* m_File;
    CFourValues& m_Record;
};

// "Handle Editor" on a handle's string offset and tree offset.
class CEditHandles : public CValueDialog {
public:
    static constexpr const char* kCaption = "Handle Editor";
    CEditHandles(std::int32_t stringOffset, std::int32_t treeOffset)
        : m_StringOffset(stringOffset), m_TreeOffset(treeOffset) {
        m_Caption = kCaption;
    }

    int FieldCount() const override { return 2; }
    std::string Label(int field) const override { return field == 0 ? "String_Offset:" : "Tree_Offset:"; }
    std::string Text(int field) const override {
        return FormatDialogInt(field == 0 ? m_StringOffset : m_TreeOffset);
    }
    FieldType TypeOf(int) const override { return FieldType::Integer; }

    std::int32_t m_StringOffset, m_TreeOffset;

protected:
    void Store(int field, double value) override {
        (field == 0 ? m_StringOffset : m_TreeOffset) = static_cast<std::int32_t>(value);
    }
};

// "Select File..." on a string entry's name: one text box, at most 12 characters (the length
// a member name of the archive may have).
class CImageFileEditor : public CValueDialog {
public:
    static constexpr const char* kCaption = "Select File...";
    static constexpr std::size_t kMaxName = 12;
    explicit CImageFileEditor(std::string name) : m_Name(std::move(name)) { m_Caption = kCaption; }

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return "File Name:"; }
    std::string Text(int) const override { return m_Name; }
    FieldType TypeOf(int) const override { return FieldType::Text; }

    std::string m_Name;

protected:
    void Store(int, double) override {}
    void StoreText(int, const std::string& text) override { m_Name = text; }
    std::optional<std::string> RefuseText(int, const std::string& text) const override;
};

// "Data Editor": "Data Value:" as an integer.
class CDataEditor : public CValueDialog {
public:
    static constexpr const char* kCaption = "Data Editor";
    explicit CDataEditor(std::int32_t value) : m_Value(value) { m_Caption = kCaption; }

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return "Data Value:"; }
    std::string Text(int) const override { return FormatDialogInt(m_Value); }
    FieldType TypeOf(int) const override { return FieldType::Integer; }

    std::int32_t m_Value;

protected:
    void Store(int, double value) override { m_Value = static_cast<std::int32_t>(value); }
};

// "Project Settings": the two read-only boxes and the two check boxes, which here decide the
// question about reading the main 3DO's tree on opening. They are kept in the profile.
class CProjectSettingsDialog : public CValueDialog {
public:
    enum { kOutput, kDirectory, kAlwaysLoad, kAsk };
    CProjectSettingsDialog(const CDatDocument& document, IProfile& profile);

    int FieldCount() const override { return 4; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;
    FieldType TypeOf(int field) const override;
    bool ReadOnly(int field) const override { return field < kAlwaysLoad; }
    std::string Note(int field) const override;

    // OK: the check boxes into the profile.
    void OnOk();

    std::string m_Output, m_Directory;
    bool m_AlwaysLoad, m_Ask;

protected:
    void Store(int field, double value) override;

private:
    IProfile& m_Profile;
};

// What opening a track does about the main 3DO's tree, from the profile: read it without a
// question ("Always Load Track.3do Tree"), ask ("Ask About Loading Track Tree", the default),
// or leave it unread.
enum class TreeOnOpen { Read, Ask, Skip };
TreeOnOpen TreeOnOpenFrom(IProfile& profile);
inline constexpr const char* kTreeSection = "Preferences";
inline constexpr const char* kAlwaysLoadTreeKey = "AlwaysLoadTrackTree";
inline constexpr const char* kAskAboutTreeKey = "AskAboutTrackTree";

// What a host's IEditors runs for the table records and names: the models above on the values
// given, through the host's value dialogs; true (or the name) when confirmed, the values then
// holding what OK took, and untouched otherwise.
bool RunPlaneDialog(std::array<double, 4>& values);
bool RunHandleDialog(std::int32_t& stringOffset, std::int32_t& treeOffset);
bool RunDataDialog(std::int32_t& value);
std::optional<std::string> RunImageNameDialog(const std::string& current);
