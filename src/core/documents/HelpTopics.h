#pragma once

#include "documents/DocumentTypes.h"

#include <string>
#include <vector>

// The editor's manual: one page per topic (docs/manual/, Markdown, bundled with the editor),
// and which page belongs to which window, so F1 opens the page of where the user is.
struct HelpTopic {
    std::string page;  // its file in the manual: "track-view.md"
    std::string title; // as the contents list it
};

// The pages in the order of the contents; the first is the contents page itself.
const std::vector<HelpTopic>& HelpTopics();
// The topic of a page, or null for a page the manual does not have.
const HelpTopic* FindHelpTopic(const std::string& page);

// Where help is asked for, besides the document windows.
enum class HelpPlace {
    Nowhere,    // no window active: the contents
    Frame,      // the menus, toolbars and status bar
    TreePanel,
    OutputPanel,
    Dialog,     // a dialog in front of the windows
};

// The page of a child window showing a document of `type` (its view: the 2D track view, the
// table, the 3D view, the chart).
const std::string& HelpPageFor(DocumentType type);
const std::string& HelpPageFor(HelpPlace place);
