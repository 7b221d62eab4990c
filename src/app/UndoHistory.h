#pragma once

#include "documents/Edit.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <memory>

// The editor's undo stack for one document: each edit the document has applied becomes a
// command whose first redo() is the application that already happened; later ones re-apply
// and undo() reverts, both through the document so that its windows hear of them.
class UndoHistory : public IEditHistory {
public:
    explicit UndoHistory(CEditableDocument& document);
    ~UndoHistory() override;
    void Push(std::unique_ptr<CEdit> applied) override;
    QUndoStack& Stack() { return m_Stack; }
    const QUndoStack& Stack() const { return m_Stack; }

private:
    CEditableDocument& m_Document;
    QUndoStack m_Stack;
};
