#include "images/ImagePreview.h"

namespace {
ImageViewer& Viewer() {
    static ImageViewer viewer;
    return viewer;
}
} // namespace

void SetImageViewer(ImageViewer viewer) {
    Viewer() = std::move(viewer);
}

void ShowImagePreview(CMip& image) {
    if (Viewer())
        Viewer()(image);
}
