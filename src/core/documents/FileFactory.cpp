/*
 * Picks the file class and the tree image number for a member name. Both functions compare the
 * lower-cased extension first and try the base name "setup" only when no extension matched, so a
 * name like setup.wav counts as a sound. A name that fits nothing still gets an object and an
 * image.
 */
#include "documents/FileFactory.h"

#include "archive/Setup.h"
#include "images/Srb.h"
#include "archive/UnknownFile.h"
#include "archive/Wav.h"
#include "cameras/Cam.h"
#include "foundations/Paths.h"
#include "images/Mip.h"
#include "images/Pbf.h"
#include "model3do/C3do.h"
#include "track/Trk.h"

std::unique_ptr<CRavolaFile> CreateFileForName(const std::string& name) {
    const std::string ext = ToLower(ExtensionOf(name));
    if (ext == "3do")
        return std::make_unique<C3do>();
    if (ext == "mip")
        return std::make_unique<CMip>();
    if (ext == "srb")
        return std::make_unique<CSrb>();
    if (ext == "cam")
        return std::make_unique<CCam>();
    if (ext == "trk")
        return std::make_unique<CTrk>();
    if (ext == "pbf")
        return std::make_unique<CPbf>();
    if (ext == "pcx")
        return std::make_unique<UnknownFile>(KIND_PCX);
    if (ext == "mi4")
        return std::make_unique<UnknownFile>(KIND_MI4);
    if (ext == "wav")
        return std::make_unique<CWav>();
    if (EqualsNoCase(BaseOf(name), "setup"))
        return std::make_unique<CSetup>();
    return std::make_unique<UnknownFile>(KIND_UNKNOWN);
}

int TreeImageForName(const std::string& name) {
    const std::string ext = ToLower(ExtensionOf(name));
    if (ext == "wav")
        return 13;
    if (ext == "3do")
        return 0;
    // Here mi4 shares the mip image and pcx the pbf one, although their file objects differ.
    if (ext == "mip" || ext == "mi4")
        return 7;
    if (ext == "srb")
        return 11;
    if (ext == "pbf" || ext == "pcx")
        return 12;
    if (ext == "cam")
        return 5;
    if (ext == "trk")
        return 14;
    if (EqualsNoCase(BaseOf(name), "setup"))
        return 21;
    return 4;
}
