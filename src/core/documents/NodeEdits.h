#pragma once

#include "documents/Edit.h"

class C3do;
class Node;

// The node tree's edits. Every node they put in or take out stays owned by the file's
// repository, so that a reverted or discarded edit never leaves a slot pointing at freed
// memory, and a node shared by several parents stays whole in the others.

// Puts `node` into one child slot of `holder` (Replace, Remove, Cut and Paste). The node
// that held the slot keeps its own children, so reverting puts the whole sub-tree back.
class CSetChildSlotEdit : public CEdit {
public:
    CSetChildSlotEdit(std::string text, C3do& file, Node& holder, int slot, Node* node);

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    Node& m_Holder;
    int m_Slot;
    Node* m_Old;
    Node* m_New;
    Node* m_NewParentBefore = nullptr;
    Node* m_OldParentBefore = nullptr;
};

// Appends a child slot holding `node` ("Insert Child Node").
class CAddChildEdit : public CEdit {
public:
    CAddChildEdit(std::string text, C3do& file, Node& holder, Node* node);

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    Node& m_Holder;
    Node* m_Node;
    Node* m_ParentBefore = nullptr;
};

// Gives the file a node made in the editor: its repository owns it from now on.
void AdoptNode(C3do& file, Node* node);
// The slot of `holder` that holds `node`, or -1.
int SlotOf(const Node& holder, const Node* node);
