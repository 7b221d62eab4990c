/*
 * Extends the general value dialog with a texture choice, plane buttons and four lists, all placed
 * in the area the base class leaves above OK and Cancel. The window holds no polygon data of its
 * own: a button, a double click or a texture choice calls the model, and Refresh() then reads
 * everything shown back from it. Choosing a row only tells the model which line is selected, so
 * that the next command knows its target.
 */
#include "dialogs/PolygonEditorWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

PolygonEditorWindow::PolygonEditorWindow(CPolygonEditor& editor, QWidget* parent)
    : ValueDialogBox(editor, parent), m_Editor(editor) {
    using E = CPolygonEditor;
    using L = CPolygonEditor::List;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Texture:", this));
    m_Textures = new QComboBox(this);
    m_Textures->setAccessibleName("Texture");
    for (const std::string& name : editor.TextureNames())
        m_Textures->addItem(QString::fromStdString(name));
    m_Textures->setCurrentIndex(editor.TextureIndex());
    m_Textures->setEnabled(editor.TextureSelectable());
    // `activated` is sent only for a choice by the user, so setting the index from code does not
    // come back here.
    connect(m_Textures, &QComboBox::activated, this, [this](int line) {
        m_Editor.SelectTexture(line);
        Refresh();
    });
    row->addWidget(m_Textures);
    Extras()->addLayout(row);

    auto* planeGroup = new QGroupBox("Plane", this);
    auto* plane = new QHBoxLayout(planeGroup);
    for (auto [label, run] : {std::pair{"Edit", &E::PlaneEdit},
                              std::pair{"Recalculate using Vertices Data", &E::Recalculate}}) {
        auto* b = new QPushButton(label, planeGroup);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text
        // field could then press one of them.
        b->setAutoDefault(false);
        b->setAccessibleName(QString("Plane ") + label);
        connect(b, &QPushButton::clicked, this, [this, run] { Run(run); });
        plane->addWidget(b);
    }
    Extras()->addWidget(planeGroup);

    AddList(L::Vertices, "Vertices:",
            {{"Up", &E::VertexUp}, {"Down", &E::VertexDown}, {"Edit", &E::VertexEdit},
             {"Add", &E::VertexAdd}, {"Remove", &E::VertexRemove}},
            &E::VertexEdit);
    AddList(L::TexCoords, "Texture Coordinates:",
            {{"Up", &E::TexCoordUp}, {"Down", &E::TexCoordDown}, {"Edit", &E::TexCoordEdit}},
            &E::TexCoordEdit);
    // The colour group's buttons and the normal group's Up and Down have no action.
    AddList(L::Colours, "Vertex Colors:", {{"Up", nullptr}, {"Down", nullptr}, {"Edit", nullptr}},
            nullptr);
    // Edit works from its button alone here: no double-click command is passed, unlike for the
    // vertices and texture coordinates.
    AddList(L::Normals, "Vertex Normals:",
            {{"Up", nullptr}, {"Down", nullptr}, {"Edit", &E::NormalEdit}}, nullptr);
    // The base constructor cannot reach this class's override, so the lists get their first lines
    // here.
    Refresh();
}

// Builds one group: the list on the left, its buttons in a column on the right. A command with a
// null `run` still gets its button, enabled like the others but connected to nothing; a null
// `onDoubleClick` leaves double clicks without effect.
void PolygonEditorWindow::AddList(CPolygonEditor::List list, const char* label,
                                  std::vector<Command> commands,
                                  void (CPolygonEditor::*onDoubleClick)()) {
    auto* group = new QGroupBox(label, this);
    auto* layout = new QHBoxLayout(group);
    auto* widget = new QListWidget(group);
    widget->setAccessibleName(label);
    widget->setEnabled(m_Editor.ListEnabled(list));
    layout->addWidget(widget);
    auto* buttons = new QVBoxLayout;
    for (const Command& c : commands) {
        auto* b = new QPushButton(c.label, group);
        b->setAutoDefault(false);
        b->setAccessibleName(QString(label) + " " + c.label);
        b->setEnabled(m_Editor.ListEnabled(list));
        if (auto run = c.run)
            connect(b, &QPushButton::clicked, this, [this, run] { Run(run); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    Extras()->addWidget(group);
    // The enum's value is the array index, and Refresh() casts 0 to 3 back to the enum, so the
    // four lists must keep exactly those values.
    m_Lists[static_cast<std::size_t>(list)] = widget;
    connect(widget, &QListWidget::currentRowChanged, this, [this, list](int row) {
        // Qt reports row -1 when no line is current; the model then keeps its selection.
        if (row >= 0)
            m_Editor.Select(list, row);
    });
    if (onDoubleClick)
        connect(widget, &QListWidget::itemDoubleClicked, this,
                [this, onDoubleClick] { Run(onDoubleClick); });
}

void PolygonEditorWindow::Run(void (CPolygonEditor::*run)()) {
    (m_Editor.*run)();
    Refresh();
}

// `except` spares only a field of the base class; the texture and the lists are reloaded each
// time.
void PolygonEditorWindow::Refresh(int except) {
    ValueDialogBox::Refresh(except);
    if (m_Textures) {
        QSignalBlocker quiet(m_Textures);
        m_Textures->setCurrentIndex(m_Editor.TextureIndex());
    }
    for (int i = 0; i < 4; ++i) {
        auto list = static_cast<CPolygonEditor::List>(i);
        QListWidget* widget = m_Lists[static_cast<std::size_t>(i)];
        if (!widget)
            continue;
        // Emptying and refilling the list changes its current row. Unblocked, those changes would
        // reach Select() as if the user had made them, before the model's own selection is read
        // below.
        QSignalBlocker quiet(widget);
        widget->clear();
        for (const std::string& line : m_Editor.Lines(list))
            widget->addItem(QString::fromStdString(line));
        widget->setCurrentRow(m_Editor.Selected(list));
    }
}
