#pragma once

#include "foundations/RavolaFile.h"

// A 3DO object file: a single object or a whole track's graphical definition.
class C3do : public CRavolaFile {
public:
    C3do() : CRavolaFile(KIND_3DO) {}
    std::string GetDefaultExtension() const override { return ".3do"; }

    // Set by the track document while it loads the main 3DO: ask before reading the node tree.
    int m_AskBeforeTree = 0;
};
