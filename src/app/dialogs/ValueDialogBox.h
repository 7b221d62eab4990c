#pragma once

#include "foundations/ValueDialogs.h"

#include <QDialog>
#include <functional>
#include <vector>

class CPtsEdit;
class CTrackEdit;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The one window of every value dialog of the core: a labelled line edit or check box per
// field (greyed when the model disables it, read-only when it computes it), its note and the
// buttons beside it, the model's list, and for the points editor "Update", "View Center", the
// index and the Alias box. Every value goes through the model: typing calls TextChanged, a
// button Press, OK Accept (a refusal is shown and the dialog stays open).
class ValueDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit ValueDialogBox(CValueDialog& dialog, QWidget* parent = nullptr);

    // A field's control: a QLineEdit, or a QCheckBox for a check field.
    QWidget* Field(int i) const { return m_Fields[static_cast<std::size_t>(i)]; }
    QLineEdit* LineEdit(int i) const;
    QCheckBox* CheckBox(int i) const;
    QPushButton* Button(int i) const { return m_Buttons[static_cast<std::size_t>(i)]; }
    QListWidget* List() const { return m_List; }
    QLineEdit* AliasBox() const { return m_Alias; }
    QPushButton* UpdateButton() const { return m_Update; }
    QPushButton* ViewCenterButton() const { return m_ViewCenter; }
    QLabel* IndexLabel() const { return m_Index; }

    // The texts of the fields as Accept reads them (a check box as "1" or "0").
    std::vector<std::string> Texts() const;
    void accept() override;

protected:
    // Where a window on a larger model adds its own controls, above OK and Cancel.
    QVBoxLayout* Extras() const { return m_Extras; }
    // Shows the model's texts again (all but `except`, the field being typed in).
    virtual void Refresh(int except = -1);
    // Shows a refusal; true when there was none.
    bool Check(const std::optional<std::string>& message);

private:
    void AddField(QGridLayout& grid, int i);
    void AddPointsControls(QVBoxLayout& layout);
    void AddList(QVBoxLayout& layout);
    void SetText(int i, const std::string& text);

    CValueDialog& m_Dialog;
    CPtsEdit* m_Points = nullptr;
    std::vector<QWidget*> m_Fields;
    std::vector<QPushButton*> m_Buttons;
    QListWidget* m_List = nullptr;
    QLineEdit* m_Alias = nullptr;
    QPushButton* m_Update = nullptr;
    QPushButton* m_ViewCenter = nullptr;
    QLabel* m_Index = nullptr;
    QVBoxLayout* m_Extras = nullptr;
};

// The section editor's cross-section of the walls, as the model's profile lines give it.
class WallProfilePanel : public QWidget {
    Q_OBJECT
public:
    explicit WallProfilePanel(const CTrackEdit& editor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CTrackEdit& m_Editor;
};
