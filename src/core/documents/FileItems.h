#pragma once

#include "foundations/TreePanel.h"

class C3do;
class CRavolaFile;
class Node;

// Deletes the file's items and lists it again under the same parent; with a node, opens the
// tree down to it and scrolls it into view. What was open, the selection and the scroll
// position stay as they were, wherever the items still show the same objects. A
// C3doErrorException raised meanwhile is shown and the rebuilding goes on.
void RebuildFileItems(C3do& file, ITreePanel& panel, Node* reveal = nullptr);
// The items below any file's own item listed again, so that every value shown is the file's
// (a record edited, a track updated), keeping what was open, selected and scrolled to.
void RefreshFileItems(CRavolaFile& file, ITreePanel& panel);
// The item of the file's point `index` under its points table, listing the file's and the
// table's children as an expansion would when they are not listed yet; kNoItem when the file
// has no item in the panel or no such point. Lists items only: the file is not changed.
TreeItem PointItem(C3do& file, ITreePanel& panel, int index);
// The item of a node of the file's tree, opening the file's items down to it as Rebuild's
// reveal does; kNoItem when the file has no item in the panel or no tree root above the node.
TreeItem NodeItem(C3do& file, ITreePanel& panel, Node& node);
