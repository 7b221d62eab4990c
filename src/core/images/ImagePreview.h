#pragma once

class CMip;

// The modal preview of a picture is the host's; without one exploring an image shows nothing.
void ShowImagePreview(CMip& image);
