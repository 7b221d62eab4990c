#pragma once

#include "foundations/ValueDialogs.h"

#include <cstdint>
#include <string>

class C3do;
class CEditableDocument;
class CMy3DOEditorDoc;
class Point3D;

// The "Points Editor" dialog without its window: the fields X:, Y:, Z:, the point's index and
// the Alias box. Every change it makes to the model goes through `target` as an edit: "Update"
// and OK move the point, "View Center" and the viewpoint's OK set the file's centre, an Alias
// change names the point at once. The host runs it as a value dialog (RunDialog) and calls the
// buttons with the fields' texts.
class CPtsEdit : public CValueDialog {
public:
    static constexpr const char* kCaption = "Points Editor";

    int FieldCount() const override { return 3; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;

    // The buttons with the fields' texts: a message, and nothing done, when one is not a number.
    std::optional<std::string> Update(const std::vector<std::string>& texts);
    std::optional<std::string> ViewCenter(const std::vector<std::string>& texts);

    // On a point: X, Y, Z from it, the index text "%d", the Alias box empty. `document` is the
    // 3DO document when opened from the 3D view (its views are told of changes), else null.
    CPtsEdit(CEditableDocument& target, Point3D& point, CMy3DOEditorDoc* document = nullptr);
    // "Select Viewpoint": no point and no document; X, Y, Z are the file's centre and OK sets it.
    static CPtsEdit ForViewpoint(CEditableDocument& target, C3do& file);

    // "Update": the point takes X, Y, Z (nothing happens without a point).
    void OnUpdate();
    // "View Center": when the point's file has a document, its centre becomes X, Y, Z.
    void OnViewCenter();
    // A change of the Alias box's text: names the point at once when its file has a document
    // and the index is not negative. The changes of one opening are one undo step.
    void OnAliasChanged(const std::string& text);
    // OK: the point takes X, Y, Z, or for the viewpoint, the centre does. Cancel does nothing,
    // and leaves what Update, View Center and the alias did.
    void OnOk();

    // The dialog's values; coordinates keep the point's own precision, so OK without a change
    // writes nothing.
    double m_X = 0, m_Y = 0, m_Z = 0;
    std::string m_Alias;
    std::string m_IndexText;
    Point3D* m_Point = nullptr;
    CMy3DOEditorDoc* m_Document = nullptr;
    int m_PointIndex = -1;

    FieldType TypeOf(int) const override { return FieldType::Double; }

protected:
    void Store(int field, double value) override;

private:
    explicit CPtsEdit(CEditableDocument& target) : m_Target(&target) { m_Caption = kCaption; }
    void MovePoint(const char* text);

    static std::uint64_t NextSession();

    CEditableDocument* m_Target;
    C3do* m_Viewpoint = nullptr;
    // Names this opening of the dialog: its alias changes are one step.
    std::uint64_t m_Session = 0;
};
