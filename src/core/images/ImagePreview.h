#pragma once

#include <functional>

class CMip;

// The modal image preview is the host's: it installs a viewer, and without one exploring an
// image shows nothing.
using ImageViewer = std::function<void(CMip&)>;
void SetImageViewer(ImageViewer viewer);
void ShowImagePreview(CMip& image);
