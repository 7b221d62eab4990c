/*
 * Builds a dialog window from a CValueDialog model: a grid of labelled fields, buttons, and extra
 * parts for certain kinds of model. Whatever the user does, the texts of all fields are gathered
 * by Texts() and handed to the model, which answers either with a flag that other fields changed
 * or with a refusal message. Refresh() copies the model's values back into the controls, and
 * Check() shows a refusal and keeps the window open. The model is held by reference and must
 * outlive the window.
 */
#include "dialogs/ValueDialogBox.h"

#include "documents/PointsEditor.h"
#include "documents/RecordDialogs.h"
#include "foundations/Host.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
} // namespace

// m_Points is null unless the model is a CPtsEdit, and so serves below as the switch for the point
// editor's extra controls.
ValueDialogBox::ValueDialogBox(CValueDialog& dialog, QWidget* parent)
    : QDialog(parent), m_Dialog(dialog), m_Points(dynamic_cast<CPtsEdit*>(&dialog)) {
    setWindowTitle(Q(dialog.m_Caption));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    if (!dialog.m_Description.empty()) {
        auto* description = new QLabel(Q(dialog.m_Description), this);
        description->setWordWrap(true);
        description->setAccessibleDescription("Description");
        layout->addWidget(description);
    }
    auto* grid = new QGridLayout;
    if (m_Points) {
        auto* group = new QGroupBox("Point Coordinates", this);
        group->setLayout(grid);
        layout->addWidget(group);
    } else {
        layout->addLayout(grid);
    }
    // One empty slot per button. AddField() fills the slots of buttons that belong beside a field,
    // and the loop after it makes the ones still null, so the fields must come first.
    m_Buttons.resize(static_cast<std::size_t>(dialog.ButtonCount()), nullptr);
    for (int i = 0; i < dialog.FieldCount(); ++i)
        AddField(*grid, i);
    // Buttons that sit beside no field go in a row of their own.
    auto* loose = new QHBoxLayout;
    for (int b = 0; b < dialog.ButtonCount(); ++b) {
        if (m_Buttons[static_cast<std::size_t>(b)])
            continue;
        auto* button = new QPushButton(Q(dialog.ButtonLabel(b)), this);
        m_Buttons[static_cast<std::size_t>(b)] = button;
        loose->addWidget(button);
    }
    layout->addLayout(loose);
    // Both passes are done, so every slot holds a button by now.
    for (int b = 0; b < dialog.ButtonCount(); ++b) {
        QPushButton* button = m_Buttons[static_cast<std::size_t>(b)];
        // Keeps Enter in a text field from pressing one of these instead of OK.
        button->setAutoDefault(false);
        button->setAccessibleName(button->text());
        connect(button, &QPushButton::clicked, this, [this, b] {
            // The fields are reloaded only when the press was accepted; after a refusal the user's
            // typing stays as it was.
            if (Check(m_Dialog.Press(b, Texts())))
                Refresh();
        });
    }
    if (m_Points)
        AddPointsControls(*layout);
    if (!dialog.ListLabel().empty())
        AddList(*layout);
    if (auto* section = dynamic_cast<CTrackEdit*>(&dialog)) {
        auto* group = new QGroupBox("Wall Profile", this);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new WallProfilePanel(*section, group));
        layout->addWidget(group);
    }
    // Added ahead of the button box, so whatever a derived class puts in later still appears above
    // OK and Cancel.
    m_Extras = new QVBoxLayout;
    layout->addLayout(m_Extras);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setAccessibleName("OK");
    box->button(QDialogButtonBox::Cancel)->setAccessibleName("Cancel");
    connect(box, &QDialogButtonBox::accepted, this, &ValueDialogBox::accept);
    connect(box, &QDialogButtonBox::rejected, this, &ValueDialogBox::reject);
    layout->addWidget(box);
}

// Adds row `i`: label, control, the buttons that belong to the field, and its note. Calls must run
// from 0 upwards, because the control's place in m_Fields serves as its field number in Refresh(),
// Texts() and Check().
void ValueDialogBox::AddField(QGridLayout& grid, int i) {
    const QString label = Q(m_Dialog.Label(i));
    auto* labelWidget = new QLabel(label, this);
    labelWidget->setToolTip(Q(m_Dialog.ToolTip(i)));
    grid.addWidget(labelWidget, i, 0);
    QWidget* control = nullptr;
    if (m_Dialog.TypeOf(i) == CValueDialog::FieldType::Check) {
        auto* box = new QCheckBox(this);
        // `toggled` is also sent when code changes the box, which is why SetText() blocks signals.
        connect(box, &QCheckBox::toggled, this, [this, i] {
            if (m_Dialog.TextChanged(i, Texts()))
                Refresh(i);
        });
        control = box;
    } else {
        auto* edit = new QLineEdit(this);
        if (m_Dialog.ReadOnly(i)) {
            // Looks read-only too: the window's colour behind the text, as the platform shows
            // text that cannot be edited.
            edit->setReadOnly(true);
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        // Wide enough for a full value with its sign.
        const QString widest = Q(WidestDialogText(m_Dialog.TypeOf(i)));
        // Measured in the edit's own font with two more digits of room; a type that has no widest
        // text keeps the default width.
        if (!widest.isEmpty())
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(widest + "00"));
        // Sent for typing only, not for setText(). The model sees each keystroke, and when it
        // reports a change the other fields are rewritten while this one is left alone, so its
        // text and cursor are not disturbed.
        connect(edit, &QLineEdit::textEdited, this, [this, i] {
            if (m_Dialog.TextChanged(i, Texts()))
                Refresh(i);
        });
        control = edit;
    }
    control->setAccessibleName(label);
    control->setEnabled(m_Dialog.Enabled(i));
    grid.addWidget(control, i, 1);
    m_Fields.push_back(control);
    SetText(i, m_Dialog.Text(i));
    control->setToolTip(Q(m_Dialog.ToolTip(i)));
    int column = 2;
    for (int b = 0; b < m_Dialog.ButtonCount(); ++b) {
        if (m_Dialog.ButtonField(b) != i)
            continue;
        auto* button = new QPushButton(Q(m_Dialog.ButtonLabel(b)), this);
        m_Buttons[static_cast<std::size_t>(b)] = button;
        grid.addWidget(button, i, column++);
    }
    if (std::string note = m_Dialog.Note(i); !note.empty()) {
        auto* noteLabel = new QLabel(Q(note), this);
        noteLabel->setAccessibleDescription(label + " Note");
        grid.addWidget(noteLabel, i, 3);
    }
}

void ValueDialogBox::AddPointsControls(QVBoxLayout& layout) {
    auto* buttons = new QHBoxLayout;
    m_Update = new QPushButton("Update", this);
    m_ViewCenter = new QPushButton("View Center", this);
    for (QPushButton* b : {m_Update, m_ViewCenter}) {
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
        buttons->addWidget(b);
    }
    layout.addLayout(buttons);
    auto* indexGroup = new QGroupBox("Index:", this);
    auto* indexLayout = new QVBoxLayout(indexGroup);
    m_Index = new QLabel(Q(m_Points->m_IndexText), indexGroup);
    m_Index->setAccessibleDescription("Index");
    indexLayout->addWidget(m_Index);
    layout.addWidget(indexGroup);
    auto* aliasGroup = new QGroupBox("Alias", this);
    auto* aliasLayout = new QVBoxLayout(aliasGroup);
    m_Alias = new QLineEdit(Q(m_Points->m_Alias), aliasGroup);
    m_Alias->setAccessibleName("Alias");
    aliasLayout->addWidget(m_Alias);
    layout.addWidget(aliasGroup);
    // These two buttons act while the dialog stays open; the model receives the current texts, and
    // a refusal is shown as for OK.
    connect(m_Update, &QPushButton::clicked, this, [this] { Check(m_Points->Update(Texts())); });
    connect(m_ViewCenter, &QPushButton::clicked, this,
            [this] { Check(m_Points->ViewCenter(Texts())); });
    // The alias is not among the fields, so Texts() leaves it out and the model is told of each
    // change directly.
    connect(m_Alias, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_Points->OnAliasChanged(text.toStdString()); });
}

void ValueDialogBox::AddList(QVBoxLayout& layout) {
    const QString label = Q(m_Dialog.ListLabel());
    layout.addWidget(new QLabel(label, this));
    m_List = new QListWidget(this);
    m_List->setAccessibleName(label);
    layout.addWidget(m_List);
    connect(m_List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Taken before Refresh(), which clears the list and deletes `item`; the pointer must not
        // be used after that.
        int row = m_List->row(item);
        m_Dialog.ActivateLine(row);
        Refresh();
        m_List->setCurrentRow(row);
    });
    // Gives the list its first lines. During construction this is the base version, even when a
    // derived window is being built.
    Refresh();
}

// Null when field `i` is a check box; CheckBox() is null in the opposite case.
QLineEdit* ValueDialogBox::LineEdit(int i) const {
    return qobject_cast<QLineEdit*>(Field(i));
}

QCheckBox* ValueDialogBox::CheckBox(int i) const {
    return qobject_cast<QCheckBox*>(Field(i));
}

void ValueDialogBox::SetText(int i, const std::string& text) {
    QWidget* control = Field(i);
    // Without this, ticking a box from here would send `toggled` and call the model again in the
    // middle of a refresh.
    QSignalBlocker quiet(control);
    if (auto* box = qobject_cast<QCheckBox*>(control))
        box->setChecked(text == "1");
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(Q(text));
}

// Returns one text per field, in field order, with a check box as "1" or "0", the same form
// SetText() takes.
std::vector<std::string> ValueDialogBox::Texts() const {
    std::vector<std::string> texts;
    for (QWidget* control : m_Fields) {
        if (auto* box = qobject_cast<QCheckBox*>(control))
            texts.push_back(box->isChecked() ? "1" : "0");
        else
            texts.push_back(qobject_cast<QLineEdit*>(control)->text().toStdString());
    }
    return texts;
}

// Reloads every field but `except`, the one being typed in; a number no field has, such as -1,
// reloads them all.
void ValueDialogBox::Refresh(int except) {
    for (int i = 0; i < static_cast<int>(m_Fields.size()); ++i) {
        if (i != except)
            SetText(i, m_Dialog.Text(i));
        // The metres follow the value being typed too.
        m_Fields[static_cast<std::size_t>(i)]->setToolTip(Q(m_Dialog.ToolTip(i)));
    }
    if (m_List) {
        // clear() loses the current row, so it is noted first. If the list has become shorter than
        // that, no line is current afterwards.
        int row = m_List->currentRow();
        m_List->clear();
        for (const std::string& line : m_Dialog.ListLines())
            m_List->addItem(Q(line));
        m_List->setCurrentRow(row);
    }
}

// No message means the model agreed. Otherwise the message is shown first and the focus moved
// after it, so that the field is ready for typing once the message is closed.
bool ValueDialogBox::Check(const std::optional<std::string>& message) {
    if (!message)
        return true;
    ShowMessage(*message);
    // Back to the field the message is about, its text selected for retyping.
    const int field = m_Dialog.RefusedField();
    // A field number outside the range leaves the focus where it was.
    if (field >= 0 && field < static_cast<int>(m_Fields.size())) {
        QWidget* control = m_Fields[static_cast<std::size_t>(field)];
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
    }
    return false;
}

// The window closes only if the model takes the texts; a refusal leaves it open with the typing
// intact.
void ValueDialogBox::accept() {
    if (Check(m_Dialog.Accept(Texts())))
        QDialog::accept();
}

// Keeps only a reference to the model, which must live as long as the panel.
WallProfilePanel::WallProfilePanel(const CTrackEdit& editor, QWidget* parent)
    : QWidget(parent), m_Editor(editor) {
    setAccessibleName("Wall Profile");
    setMinimumSize(240, 120);
}

void WallProfilePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    // The lines are asked for at the panel's present size on each paint, so the profile follows
    // when the window is resized.
    for (const ProfileLine& l : m_Editor.WallProfile(width(), height()))
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
}
