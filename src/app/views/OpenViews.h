#pragma once

// The 3DO, AI-line and image windows as the rest of the editor opens them.

#include <functional>
#include <string>

class C3do;
class CLpSet;
class CMip;
class DocumentView;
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

// "Explore" of a track's 3DO member: another window on the member's document when one is
// open (the windows share its selection and centre), else a new document and its window.
DocumentView* Open3doWindow(MainWindow& frame, C3do& member);
// "LP Charts": a chart window on a track's line set; each call opens another window.
DocumentView* OpenLpCharts(MainWindow& frame, CLpSet& lines, const std::string& title);
// Closes, without asking, every 3DO window on a member of `archive` and every chart window
// on `lines`: call before the track's archive goes away.
void CloseArchiveViews(MainWindow& frame, const IMemberLookup& archive, const CLpSet* lines);

// "Mip List" of a track (modal).
void ShowMipList(QWidget* parent, IMemberLookup* archive);
// The "Mip Preview" of a decoded image (modal).
void ShowImagePreview(QWidget* parent, CMip& image);
