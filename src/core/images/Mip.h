#pragma once

#include "foundations/RavolaFile.h"

// A mip texture image.
class CMip : public CRavolaFile {
public:
    CMip() : CRavolaFile(KIND_MIP) {}
    std::string GetDefaultExtension() const override { return "mip"; }
};
