#pragma once

#include "dialogs/ValueDialogBox.h"
#include "documents/PolygonEditor.h"

#include <array>

class QComboBox;

// "Polygon Editor...": the colour and plane fields of the model, the texture combo box, and
// the four lists with their buttons. Every list command and the texture choice is the model's
// own (an edit done at once); the lists are shown again after each.
class PolygonEditorWindow : public ValueDialogBox {
    Q_OBJECT
public:
    explicit PolygonEditorWindow(CPolygonEditor& editor, QWidget* parent = nullptr);
    QListWidget* ListOf(CPolygonEditor::List list) const {
        return m_Lists[static_cast<std::size_t>(list)];
    }
    QComboBox* Textures() const { return m_Textures; }

protected:
    void Refresh(int except = -1) override;

private:
    struct Command {
        const char* label;
        void (CPolygonEditor::*run)();
    };
    void AddList(CPolygonEditor::List list, const char* label, std::vector<Command> commands,
                 void (CPolygonEditor::*onDoubleClick)());
    void Run(void (CPolygonEditor::*run)());

    CPolygonEditor& m_Editor;
    std::array<QListWidget*, 4> m_Lists{};
    QComboBox* m_Textures = nullptr;
};
