#pragma once

#include <string>
#include <vector>

// The six document types of the editor, in the order they are registered.
enum class DocumentType { TrackProject, TrackArchive, Object3do, LoneTrk, AiLine, TrkTable };

struct DocumentTypeInfo {
    DocumentType type;
    int resourceId;
    // The fields of the type string.
    std::string windowTitle;
    std::string documentName;
    std::string newFileName;
    std::string filterName;   // "Ravola Track Files (*.dat)"
    std::string extension;    // ".dat"
    std::string registryId;
    std::string registryName;
    int menuId; // the menu bar its windows show
};

// In registration order.
const std::vector<DocumentTypeInfo>& DocumentTypes();
const DocumentTypeInfo& InfoOf(DocumentType type);
// Whether a file at `path` opens as `type`: by the type's extension, and for archives also by
// ".tmp", which is where saving an opened archive writes it.
bool OpensAs(DocumentType type, const std::string& path);
