#pragma once

class IDocumentFrame;

// Registers the track project, track archive, lone TRK and TRK table types with the frame.
void RegisterTrackDocumentTypes(IDocumentFrame& frame);
