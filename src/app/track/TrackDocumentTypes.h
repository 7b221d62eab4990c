#pragma once

class MainWindow;

// Registers the track project, track archive, lone TRK and TRK table types with the frame.
void RegisterTrackDocumentTypes(MainWindow& main);
