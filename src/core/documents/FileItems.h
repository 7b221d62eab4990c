#pragma once

#include "foundations/TreePanel.h"

class C3do;
class Node;

// Deletes the file's items and lists it again under the same parent; with a node, opens the
// tree down to it and scrolls it into view. A C3doErrorException raised meanwhile is shown
// and the rebuilding goes on.
void RebuildFileItems(C3do& file, ITreePanel& panel, Node* reveal = nullptr);
