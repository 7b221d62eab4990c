/*
 * Shows a core value dialog as a Qt window and passes the typed texts back to it. The constructor
 * builds one line edit per field from the core object, with extra controls when that object is the
 * points editor. Every button that submits values follows the same path: collect all texts in
 * field order, let the core judge them, and show its message if it refuses. The core object is
 * held by reference and must outlive the window.
 */
#include "ValueDialog.h"

#include "QtHost.h"
#include "documents/PointsEditor.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The cast decides the layout: m_Points stays null for any dialog other than the points editor,
// and so do the pointers to the extra widgets.
ValueDialog::ValueDialog(CValueDialog& dialog, QWidget* parent)
    : QDialog(parent), m_Dialog(dialog), m_Points(dynamic_cast<CPtsEdit*>(&dialog)) {
    setWindowTitle(QString::fromStdString(dialog.m_Caption));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    if (!dialog.m_Description.empty()) {
        auto* description = new QLabel(QString::fromStdString(dialog.m_Description), this);
        description->setWordWrap(true);
        layout->addWidget(description);
    }
    QWidget* fieldsHolder = this;
    // Created without a parent, because it is owned by whichever it is added to next, the group
    // box or the outer layout.
    QFormLayout* form = new QFormLayout;
    if (m_Points) {
        auto* group = new QGroupBox("Point Coordinates", this);
        group->setLayout(form);
        fieldsHolder = group;
        layout->addWidget(group);
    } else {
        layout->addLayout(form);
    }
    // The position in m_Fields is the core's field number, and Texts() relies on this order.
    for (int i = 0; i < dialog.FieldCount(); ++i) {
        auto* edit = new QLineEdit(QString::fromStdString(dialog.Text(i)), fieldsHolder);
        QString label = QString::fromStdString(dialog.Label(i));
        edit->setAccessibleName(label);
        form->addRow(label, edit);
        m_Fields.push_back(edit);
    }
    if (m_Points) {
        auto* buttons = new QHBoxLayout;
        m_Update = new QPushButton("Update", this);
        m_ViewCenter = new QPushButton("View Center", this);
        // Push buttons in a QDialog are auto-default, so Enter in a field could press this one.
        // Turned off here and below, Enter is left to OK.
        m_Update->setAutoDefault(false);
        m_ViewCenter->setAutoDefault(false);
        buttons->addWidget(m_Update);
        buttons->addWidget(m_ViewCenter);
        layout->addLayout(buttons);
        auto* indexGroup = new QGroupBox("Index:", this);
        auto* indexLayout = new QVBoxLayout(indexGroup);
        m_Index = new QLabel(QString::fromStdString(m_Points->m_IndexText), indexGroup);
        m_Index->setAccessibleName("Index");
        indexLayout->addWidget(m_Index);
        layout->addWidget(indexGroup);
        auto* aliasGroup = new QGroupBox("Alias", this);
        auto* aliasLayout = new QVBoxLayout(aliasGroup);
        m_Alias = new QLineEdit(QString::fromStdString(m_Points->m_Alias), aliasGroup);
        m_Alias->setAccessibleName("Alias");
        aliasLayout->addWidget(m_Alias);
        layout->addWidget(aliasGroup);
        // The result of Check is not needed, since the window stays open whether or not the texts
        // were taken.
        connect(m_Update, &QPushButton::clicked, this, [this] { Check(m_Points->Update(Texts())); });
        connect(m_ViewCenter, &QPushButton::clicked, this,
                [this] { Check(m_Points->ViewCenter(Texts())); });
        // Each keystroke goes to the core at once, without waiting for OK. textEdited fires for
        // the user's typing but not for setText.
        connect(m_Alias, &QLineEdit::textEdited, this,
                [this](const QString& text) { m_Points->OnAliasChanged(text.toStdString()); });
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &ValueDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &ValueDialog::reject);
    layout->addWidget(box);
}

std::vector<std::string> ValueDialog::Texts() const {
    std::vector<std::string> texts;
    for (QLineEdit* edit : m_Fields)
        texts.push_back(edit->text().toStdString());
    return texts;
}

// An empty optional means the core accepted the texts; otherwise the message box blocks until it
// is dismissed.
bool ValueDialog::Check(const std::optional<std::string>& message) {
    if (!message)
        return true;
    QMessageBox::warning(this, kAppTitle, QString::fromStdString(*message));
    return false;
}

// Overrides the QDialog slot so that the window closes only after the core has taken the values.
// On refusal the base is not called and the typed texts remain.
void ValueDialog::accept() {
    if (Check(m_Dialog.Accept(Texts())))
        QDialog::accept();
}

// Blocks until the window closes. Cancel and closing the window both give false.
bool QtValueDialogs::Run(CValueDialog& dialog) {
    ValueDialog window(dialog, m_Owner);
    return window.exec() == QDialog::Accepted;
}
