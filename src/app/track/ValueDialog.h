#pragma once

#include "foundations/ValueDialogs.h"

#include <QDialog>
#include <vector>

class CPtsEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// One window for every value dialog of the core: its caption, description, a labelled field
// per value, OK and Cancel. The points editor gets its group boxes, "Update", "View Center",
// the index and the Alias box. OK with a text that is not a number shows the core's message
// and keeps the dialog open.
class ValueDialog : public QDialog {
    Q_OBJECT
public:
    ValueDialog(CValueDialog& dialog, QWidget* parent = nullptr);
    QLineEdit* Field(int i) const { return m_Fields[static_cast<std::size_t>(i)]; }
    QLineEdit* AliasBox() const { return m_Alias; }
    QPushButton* UpdateButton() const { return m_Update; }
    QPushButton* ViewCenterButton() const { return m_ViewCenter; }
    QLabel* IndexLabel() const { return m_Index; }
    void accept() override;

private:
    std::vector<std::string> Texts() const;
    // Shows the message of a refused text; true when there was none.
    bool Check(const std::optional<std::string>& message);

    CValueDialog& m_Dialog;
    CPtsEdit* m_Points = nullptr;
    std::vector<QLineEdit*> m_Fields;
    QLineEdit* m_Alias = nullptr;
    QPushButton* m_Update = nullptr;
    QPushButton* m_ViewCenter = nullptr;
    QLabel* m_Index = nullptr;
};

class QtValueDialogs : public IValueDialogs {
public:
    explicit QtValueDialogs(QWidget* owner) : m_Owner(owner) {}
    bool Run(CValueDialog& dialog) override;

private:
    QWidget* m_Owner;
};
