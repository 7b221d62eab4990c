#pragma once

#include "foundations/TreePanel.h"

class CDat;

// Lists the archive's members under `parent`, grouped by kind, then its AI lines and INI files.
void BuildTrackTree(CDat& dat, ITreePanel& panel, TreeItem parent);
