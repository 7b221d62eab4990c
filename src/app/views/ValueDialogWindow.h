#pragma once

#include "foundations/ValueDialogs.h"

#include <QDialog>
#include <vector>

class QLineEdit;

// A value dialog of the core in a window: its caption, description, one labelled field per
// value; OK hands the texts to the dialog, which keeps the window open with its message when
// a text is not a number.
class ValueDialogWindow : public QDialog {
    Q_OBJECT
public:
    ValueDialogWindow(CValueDialog& dialog, QWidget* parent = nullptr);
    std::vector<QLineEdit*>& Fields() { return m_Fields; }
    void accept() override;

private:
    CValueDialog& m_Dialog;
    std::vector<QLineEdit*> m_Fields;
};

class QtValueDialogs : public IValueDialogs {
public:
    explicit QtValueDialogs(QWidget* parent) : m_Parent(parent) {}
    bool Run(CValueDialog& dialog) override;

private:
    QWidget* m_Parent;
};
