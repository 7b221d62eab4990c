/*
 * Wraps edits the document has already applied in commands for a QUndoStack. The history registers
 * with the document when built and withdraws when destroyed, so the document must outlive it.
 */
#include "UndoHistory.h"

namespace {
class EditCommand : public QUndoCommand {
public:
    // The base class is initialised before the members, so the text is read while `edit` still
    // owns its object.
    EditCommand(CEditableDocument& document, std::unique_ptr<CEdit> edit)
        : QUndoCommand(QString::fromStdString(edit->Text())), m_Document(document),
          m_Edit(std::move(edit)) {}
    void redo() override {
        if (m_Applied) {
            // QUndoStack::push() calls redo() at once; without this flag each new edit would be
            // applied twice.
            m_Applied = false; // pushed after the document applied it
            return;
        }
        m_Document.Apply(*m_Edit);
    }
    void undo() override { m_Document.Revert(*m_Edit); }
    // One id for all: whether two steps merge is the core edit's own rule.
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override {
        auto* next = dynamic_cast<const EditCommand*>(other);
        return next && &next->m_Document == &m_Document && m_Edit->MergeWith(*next->m_Edit);
    }

private:
    CEditableDocument& m_Document;
    std::unique_ptr<CEdit> m_Edit;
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
