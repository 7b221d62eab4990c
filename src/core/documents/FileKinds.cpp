/*
 * Answers questions about file kinds from one table: which object and tree image a member name
 * gets, whether a kind can be saved, its label and the save dialog's filters. Names are resolved
 * by FileKindForName and kind numbers by FindFileKind, and the other functions read a field of the
 * row found. A new kind therefore needs a row here rather than another branch.
 */
#include "documents/FileKinds.h"

#include "archive/Setup.h"
#include "archive/UnknownFile.h"
#include "archive/Wav.h"
#include "cameras/Cam.h"
#include "foundations/Paths.h"
#include "images/Mip.h"
#include "images/Pbf.h"
#include "images/Srb.h"
#include "model3do/C3do.h"
#include "track/Trk.h"

namespace {
// Gives each class a plain function with the signature of the make column, since a constructor's
// address cannot be taken.
template <typename T> std::unique_ptr<CRavolaFile> Make() {
    return std::make_unique<T>();
}
// The kind is a template argument because make takes no parameters that could carry it.
template <std::int32_t Kind> std::unique_ptr<CRavolaFile> MakeUnknown() {
    return std::make_unique<UnknownFile>(Kind);
}

using G = Grouping;
using I = TreeImage;

// clang-format off
const FileKindInfo kKinds[] = {
    // kind      label               extensions  base     group                grouping           image          save filter              savable make
    {KIND_3DO,   "3do object",       {"3do"},    nullptr, "3do Files",         G::Kind,           I::Object3do, "3DO File(*.3do)|*.3do", true,  Make<C3do>},
    {KIND_CAM,   "cameras",          {"cam"},    nullptr, nullptr,             G::None,           I::Camera,    "CAM File(*.cam)|*.cam", true,  Make<CCam>},
    {KIND_TRK,   "track definition", {"trk"},    nullptr, nullptr,             G::None,           I::Trk,       "TRK File(*.trk)|*.trk", true,  Make<CTrk>},
    {KIND_MIP,   "mip image",        {"mip"},    nullptr, "Mip Files",         G::Kind,           I::Mip,       "MIP File(*.mip)|*.mip", true,  Make<CMip>},
    {KIND_SRB,   "sprite",           {"srb"},    nullptr, "Srb Files",         G::Kind,           I::Srb,       "SRB File(*.srb)|*.srb", true,  Make<CSrb>},
    {KIND_PBF,   "pbf picture",      {"pbf"},    nullptr, "Pbf Files",         G::Kind,           I::Picture,   "PBF File(*.pbf)|*.pbf", true,  Make<CPbf>},
    // AI lines and INI files come from beside the archive; members of those names stay unknown.
    {KIND_LP,    "AI line",          {},         nullptr, "Lp Files",          G::OwnFiles,       I::AiLine,    "LP File(*.lp)|*.lp",    false, nullptr},
    {KIND_MI4,   "mi4 image",        {"mi4"},    nullptr, "Mi4 Files",         G::Kind,           I::Mip,       nullptr,                 true,  MakeUnknown<KIND_MI4>},
    {KIND_PCX,   "pcx picture",      {"pcx"},    nullptr, "Pcx Files",         G::Kind,           I::Picture,   nullptr,                 true,  MakeUnknown<KIND_PCX>},
    {KIND_WAV,   "sound",            {"wav"},    nullptr, "Sound Files (Wav)", G::KindAfterNames, I::Sound,     nullptr,                 false, Make<CWav>},
    {KIND_SETUP, "car setup",        {},         "setup", "Setup Files",       G::NamePrefix,     I::Setup,     nullptr,                 false, Make<CSetup>},
    {KIND_INI,   "ini file",         {},         nullptr, "Ini Files",         G::OwnFiles,       I::Ini,       nullptr,                 false, nullptr},
    {KIND_UNKNOWN, "other",          {},         nullptr, nullptr,             G::None,           I::File,      nullptr,                 false, MakeUnknown<KIND_UNKNOWN>},
};
// clang-format on

const FileKindInfo& UnknownKind() {
    // Dereferenced unchecked, so the KIND_UNKNOWN row has to stay in the table.
    return *FindFileKind(KIND_UNKNOWN);
}
} // namespace

std::span<const FileKindInfo> FileKinds() {
    // The span points into the static table, so callers may keep it and the row pointers.
    return kKinds;
}

const FileKindInfo* FindFileKind(std::int32_t kind) {
    for (const FileKindInfo& k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

const FileKindInfo& FileKindForName(const std::string& name) {
    const std::string ext = ToLower(ExtensionOf(name));
    // All extensions are tried before any base name, so setup.mip is a mip image and not a car
    // setup. Unused extension slots are null and must be skipped before comparing.
    for (const FileKindInfo& k : kKinds)
        for (const char* e : k.extensions)
            if (e && ext == e)
                return k;
    const std::string base = BaseOf(name);
    // Reached only when no row has the extension; the base is compared without regard to case.
    for (const FileKindInfo& k : kKinds)
        if (k.base && EqualsNoCase(base, k.base))
            return k;
    return UnknownKind();
}

std::unique_ptr<CRavolaFile> CreateFileForName(const std::string& name) {
    // The rows with a null make have neither extensions nor a base, so no name leads to them.
    // Giving such a row one of these requires a make function too.
    return FileKindForName(name).make();
}

TreeImage TreeImageForName(const std::string& name) {
    return FileKindForName(name).image;
}

bool IsSavableKind(std::int32_t kind) {
    const FileKindInfo* k = FindFileKind(kind);
    // A kind without a row is simply not savable.
    return k && k->savable;
}

const char* KindLabel(std::int32_t kind) {
    const FileKindInfo* k = FindFileKind(kind);
    // Kinds without a row borrow the unknown row's label, so the result is never null.
    return k ? k->label : UnknownKind().label;
}

FileDialogRequest SaveFileAsRequest() {
    FileDialogRequest request;
    request.save = true;
    request.initialName = "unnamed";
    request.defaultExtension = "*";
    // Each entry is a caption, a bar and a pattern, and the bar added here separates it from the
    // next: "3DO File(*.3do)|*.3do|CAM File(*.cam)|*.cam|". The order is the table's, and moving
    // rows reorders the dialog. AI lines are listed too, as a filter does not depend on savable.
    for (const FileKindInfo& k : kKinds)
        if (k.saveFilter)
            request.filter += std::string(k.saveFilter) + "|";
    // Comes last, after the filters of the kinds.
    request.filter += "All Files (*.*)|*.*|";
    return request;
}

int SaveSelectedFileAs(CRavolaFile& file) {
    // The kind is not checked here; IsSavableKind answers that separately.
    return file.SaveAs(nullptr, SaveFileAsRequest());
}
