/*
 * Overwrites palette entries in order from raw three-byte triples and stops at the first
 * incomplete one, so a 10-byte file replaces entries 0 to 2 and still returns true.
 */
#include "images/PaletteFile.h"
#include "foundations/FileCheck.h"

#include "foundations/Host.h"

#include <filesystem>
#include <fstream>

bool ImportPalette(const std::string& path, std::array<Rgb, 256>& palette) {
    std::ifstream in;
    if (!WhyNotReadable(path))
        in.open(path, std::ios::binary);
    if (!in.is_open()) {
        ShowMessage("Cannot Open Palette " + path + " ");
        return false;
    }
    unsigned char rgb[3];
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (!in.read(reinterpret_cast<char*>(rgb), 3))
            break;
        palette[i] = Rgb{rgb[0], rgb[1], rgb[2]};
    }
    return true;
}
