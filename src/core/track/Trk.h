#pragma once

#include "foundations/RavolaFile.h"

// The track definition: sections, walls and altitudes.
class CTrk : public CRavolaFile {
public:
    CTrk() : CRavolaFile(KIND_TRK) {}
    std::string GetDefaultExtension() const override { return "*.trk"; }
};
