#pragma once

#include "foundations/RavolaFile.h"

// The camera placements of a track.
class CCam : public CRavolaFile {
public:
    CCam() : CRavolaFile(KIND_CAM) {}
    std::string GetDefaultExtension() const override { return "*.cam"; }
};
