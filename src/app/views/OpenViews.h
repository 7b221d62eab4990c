#pragma once

// The 3DO, AI-line and image windows as the rest of the editor opens them.

class C3do;
class CMip;
class DocumentView;
class IDocumentFrame;
class IMemberLookup;
class QWidget;

// Registers the 3DO (129) and AI-line (132) document types with their windows, the frame's
// "Mip List", and installs, for the frame's life, the host's 3DO window and image preview
// (what Explore opens). Call after the track types, whose record editors and value dialogs it
// leaves in place.
void RegisterViewDocumentTypes(IDocumentFrame& frame);

// "Explore" of a 3DO file: a 3D window on it, a window of the open document that holds it (a
// track's member edits through the track's document and history; the windows share its
// selection and centre). Null when no open document holds it.
DocumentView* Open3doWindow(IDocumentFrame& frame, C3do& file);

// "Mip List" of a track (modal).
void ShowMipList(QWidget* parent, IMemberLookup* archive);
// The "Mip Preview" of a decoded image (modal).
void ShowImagePreview(QWidget* parent, CMip& image);
