#pragma once

#include "foundations/TreePanel.h"

class Observer;

// The item showing `object`, opening items on the way as a user would (the node repository,
// which lists every node again, is skipped).
TreeItem FindObject(ITreePanel& panel, TreeItem from, const Observer* object, int depth = 0);
