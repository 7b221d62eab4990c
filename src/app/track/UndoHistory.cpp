/*
 * Keeps a document's edits on a Qt undo stack. The history registers itself with the document and
 * signs off in its destructor, so the document must outlive it. Edits reach Push already applied;
 * the stack owns them from then on.
 */
#include "UndoHistory.h"

namespace {
class EditCommand : public QUndoCommand {
public:
    EditCommand(CEditableDocument& document, std::unique_ptr<CEdit> edit)
        : QUndoCommand(QString::fromStdString(edit->Text())), m_Document(document),
          m_Edit(std::move(edit)) {}
    void redo() override {
        if (m_Applied) {
            m_Applied = false; // pushed after the document applied it
            return;
        }
        m_Document.Apply(*m_Edit);
    }
    void undo() override { m_Document.Revert(*m_Edit); }

private:
    CEditableDocument& m_Document;
    std::unique_ptr<CEdit> m_Edit;
    // QUndoStack::push calls redo at once. This flag uses up that first call, which would
    // otherwise apply the edit twice; later redos do apply it.
    bool m_Applied = true;
};
} // namespace

UndoHistory::UndoHistory(CEditableDocument& document) : m_Document(document) {
    m_Document.SetHistory(this);
}

UndoHistory::~UndoHistory() {
    m_Document.SetHistory(nullptr);
}

void UndoHistory::Push(std::unique_ptr<CEdit> applied) {
    if (applied)
        m_Stack.push(new EditCommand(m_Document, std::move(applied)));
}
