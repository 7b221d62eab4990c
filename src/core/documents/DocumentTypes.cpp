/*
 * Keeps the document types in one fixed table and answers lookups by type or by path. InfoOf finds
 * a type's row, and OpensAs tests a path against that row's extension.
 */
#include "documents/DocumentTypes.h"

#include "foundations/Paths.h"

#include <stdexcept>

const std::vector<DocumentTypeInfo>& DocumentTypes() {
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. The LoneTrk and TrkTable rows differ only in their type.
    static const std::vector<DocumentTypeInfo> types = {
        {DocumentType::TrackProject, 131, "Ravola Track Pack Files", "pck", "",
         "Ravola Track Pack Files (*.pck)", ".pck", "TrackPackFileType",
         "Ravola Track Pack Files Type", 131},
        {DocumentType::TrackArchive, 130, "Ravola TrackFiles", "dat", "",
         "Ravola Track Files (*.dat)", ".dat", "TrackFileType", "Ravola Track Files Type", 130},
        {DocumentType::Object3do, 129, "Ravo ObjectFiles", "car", "",
         "Ravola Object Files (*.3do)", ".3do", "ObjectFileType", "Ravola Object Files Type", 129},
        {DocumentType::LoneTrk, 133, "Ravola TrackFiles", "car", "", "Ravola Track Files (*.trk)",
         ".trk", "TRKFileType", "Ravola Track Files Type", 128},
        {DocumentType::AiLine, 132, "Ravola AI Files", "dat", "", "Ravola AI Files (*.lp)", ".lp",
         "AIFileType", "Ravola AI Files Type", 132},
        {DocumentType::TrkTable, 133, "Ravola TrackFiles", "car", "", "Ravola Track Files (*.trk)",
         ".trk", "TRKFileType", "Ravola Track Files Type", 128},
    };
    return types;
}

const DocumentTypeInfo& InfoOf(DocumentType type) {
    for (const DocumentTypeInfo& info : DocumentTypes())
        if (info.type == type)
            return info;
    // Reached only by a value without a row, so a new enum value needs one above.
    throw std::logic_error("unknown document type");
}

// "a.trk" matches both LoneTrk and TrkTable, so a path alone cannot choose between them.
bool OpensAs(DocumentType type, const std::string& path) {
    return EndsWithNoCase(path, InfoOf(type).extension) ||
           (type == DocumentType::TrackArchive && EndsWithNoCase(path, ".tmp"));
}
