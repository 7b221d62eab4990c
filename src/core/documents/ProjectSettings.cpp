/*
 * Copies the output name and track folder out of the document's archive into plain strings,
 * testing m_Dat first because both are read through it.
 */
#include "documents/ProjectSettings.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"

ProjectSettings ProjectSettingsFor(const CDatDocument& document) {
    ProjectSettings settings;
    if (!document.m_Dat) {
        settings.outputTrackFile = "Unknown";
        settings.trackDirectory = "Unknown";
        return settings;
    }
    settings.outputTrackFile = document.m_Dat->m_OutputName.value_or("");
    settings.trackDirectory = document.m_Dat->TrackFolder();
    return settings;
}
