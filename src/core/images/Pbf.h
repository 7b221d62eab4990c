#pragma once

#include "foundations/RavolaFile.h"

// A PBF picture.
class CPbf : public CRavolaFile {
public:
    CPbf() : CRavolaFile(KIND_PBF) {}
    std::string GetDefaultExtension() const override { return "*.pbf"; }
};
