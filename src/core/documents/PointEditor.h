#pragma once

#include <array>
#include <optional>

class C3do;

// Runs the "Points Editor" on x, y, z for the point with that index of the file; the values
// confirmed, or nothing on Cancel. An alias typed in the box is stored at once when the file
// has a document, as the dialog does.
std::optional<std::array<double, 3>> RunPointEditor(C3do& file, int index,
                                                    const std::array<double, 3>& xyz);
