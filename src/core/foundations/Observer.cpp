#include "foundations/Observer.h"

#include "foundations/Host.h"

bool IsSavableKind(std::int32_t kind) {
    switch (kind) {
    case KIND_MIP:
    case KIND_SRB:
    case KIND_3DO:
    case KIND_CAM:
    case KIND_TRK:
    case KIND_PBF:
    case KIND_MI4:
    case KIND_PCX:
        return true;
    default:
        return false;
    }
}

void Observer::Explore() {
    ShowMessage("Current I Do not know how to show you data on this type");
}

void Observer::ExpandSubTree(ITreePanel&, TreeItem) {}
