#pragma once

#include <string>

class CDatDocument;

// The "Project Settings" dialog's texts for a track document. Nothing stands behind its two
// check boxes, and OK and Cancel change nothing.
struct ProjectSettings {
    static constexpr const char* kCaption = "Project Settings";
    static constexpr const char* kOutputLabel = "Output Track File:";
    static constexpr const char* kDirectoryLabel = "Track Directory:";
    static constexpr const char* kAlwaysLoadTree = "Always Load Track.3do Tree";
    static constexpr const char* kAskAboutTree = "Ask About Loading Track Tree";
    static constexpr const char* kNoteGroup = "Note:";
    static constexpr const char* kNote = "To change these settings you currently have edit the "
                                         ".pck file by hand. This can be done by using Notepad";

    std::string outputTrackFile; // empty for a document not opened from a project
    std::string trackDirectory;
    bool alwaysLoadTree = false;
    bool askAboutTree = false;
};

// "Unknown" in both boxes when the document has no archive.
ProjectSettings ProjectSettingsFor(const CDatDocument& document);
