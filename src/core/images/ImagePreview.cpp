/*
 * Hands the picture to the host's editors, which display it.
 */
#include "images/ImagePreview.h"

#include "foundations/Host.h"

void ShowImagePreview(CMip& image) {
    Host().editors->ShowImage(image);
}
