/*
 * Shows a core value dialog as a Qt form and lets the core judge what was typed. The constructor
 * builds one line edit per field, accept() passes all the texts back together, and
 * QtValueDialogs::Run reports whether the window closed with OK.
 */
#include "views/ValueDialogWindow.h"

#include "foundations/Host.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ValueDialogWindow::ValueDialogWindow(CValueDialog& dialog, QWidget* parent)
    : QDialog(parent), m_Dialog(dialog) {
    setWindowTitle(QString::fromStdString(dialog.m_Caption));
    auto* layout = new QVBoxLayout(this);
    if (!dialog.m_Description.empty()) {
        auto* text = new QLabel(QString::fromStdString(dialog.m_Description));
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* form = new QFormLayout;
    for (int i = 0; i < dialog.FieldCount(); ++i) {
        auto* field = new QLineEdit(QString::fromStdString(dialog.Text(i)));
        const QString label = QString::fromStdString(dialog.Label(i));
        field->setAccessibleName(label);
        form->addRow(label, field);
        // Kept in field order, because accept() returns the texts by position: text i belongs to
        // Label(i).
        m_Fields.push_back(field);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ValueDialogWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void ValueDialogWindow::accept() {
    std::vector<std::string> texts;
    for (QLineEdit* field : m_Fields)
        texts.push_back(field->text().toStdString());
    // A returned message means refusal: the window stays open with the typed texts intact. An
    // empty optional lets the base class close it.
    if (std::optional<std::string> message = m_Dialog.Accept(texts)) {
        ShowMessage(*message);
        return;
    }
    QDialog::accept();
}

bool QtValueDialogs::Run(CValueDialog& dialog) {
    // The window lives on the stack; exec() blocks until it closes, so the reference to dialog
    // stays valid throughout.
    ValueDialogWindow window(dialog, m_Parent);
    return window.exec() == QDialog::Accepted;
}
