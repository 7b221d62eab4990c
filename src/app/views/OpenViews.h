#pragma once

// The 3DO, AI-line and image windows as the rest of the editor opens them.

#include <functional>
#include <string>

class C3do;
class CLpSet;
class CMip;
class DocumentView;
class EditorDocument;
class IMemberLookup;
class ITreePanel;
class MainWindow;
class QWidget;

// Registers the 3DO (129) and AI-line (132) document types with their windows, and installs,
// for the frame's life, the host's 3DO window and image preview (what Explore opens). Call
// after the track types, whose record editors and value dialogs it leaves in place.
void RegisterViewDocumentTypes(MainWindow& frame);

// The tree panel the 3DO and AI-line documents list their files in (the frame's tree once the
// track windows provide it; a panel of their own until then). It must outlive the documents.
void SetViewTreePanel(ITreePanel* panel);
// Told when a lone 3DO document frees its file, so that what the tree's commands kept of it
// (Cut, Copy) goes too; empty: nobody to tell.
void SetViewFileClosing(std::function<void(const C3do&)> closing);
// Called by a lone 3DO document as its file goes.
void ViewFileClosing(const C3do& file);

// "Explore" of a 3DO file: a 3D window on it, a window of the open document that holds it (a
// track's member edits through the track's document and history; the windows share its
// selection and centre). Null when no open document holds it.
DocumentView* Open3doWindow(MainWindow& frame, C3do& file);
// "LP Charts": a chart window on a track's line set, a window of the track's document; each
// call opens another window.
DocumentView* OpenLpCharts(MainWindow& frame, EditorDocument& document, const CLpSet& lines);

// "Mip List" of a track (modal).
void ShowMipList(QWidget* parent, IMemberLookup* archive);
// The "Mip Preview" of a decoded image (modal).
void ShowImagePreview(QWidget* parent, CMip& image);
