/*
 * Holds the manual's list of pages and two small tables that lead from a document type, or from a
 * place in the main window, to one of those pages. Lookups scan these constant tables from the
 * front and return pointers or references into them, so callers neither copy nor free anything. A
 * type or place without a row ends at the contents page.
 */
#include "documents/HelpTopics.h"

#include <utility>

namespace {
const std::vector<HelpTopic> kTopics = {
    {"index.md", "Contents"},
    {"getting-started.md", "Unpack, edit and build a track"},
    {"main-window.md", "The main window: menus, toolbars, status bar"},
    {"tree-panel.md", "The tree panel"},
    {"output-panel.md", "The output panel and the Please Wait window"},
    {"track-view.md", "The 2D track view"},
    {"track-table.md", "The track table"},
    {"view-3do.md", "The 3D view of a 3DO file"},
    {"lp-chart.md", "The AI line charts"},
    {"dialogs.md", "The dialogs"},
    {"file-kinds.md", "The file kinds"},
    {"keyboard-mouse.md", "Keyboard and mouse"},
    {"command-line.md", "The command-line tool"},
};

// A document type without a row here is no error, it opens the contents; page names must match
// those in kTopics for FindHelpTopic to find them.
const std::pair<DocumentType, std::string> kViewPages[] = {
    {DocumentType::TrackProject, "track-view.md"}, {DocumentType::TrackArchive, "track-view.md"},
    {DocumentType::LoneTrk, "track-view.md"},      {DocumentType::TrkTable, "track-table.md"},
    {DocumentType::Object3do, "view-3do.md"},      {DocumentType::AiLine, "lp-chart.md"},
};

const std::pair<HelpPlace, std::string> kPlacePages[] = {
    {HelpPlace::Nowhere, "index.md"},
    {HelpPlace::Frame, "main-window.md"},
    {HelpPlace::TreePanel, "tree-panel.md"},
    {HelpPlace::OutputPanel, "output-panel.md"},
    {HelpPlace::Dialog, "dialogs.md"},
};
} // namespace

const std::vector<HelpTopic>& HelpTopics() {
    return kTopics;
}

const HelpTopic* FindHelpTopic(const std::string& page) {
    for (const HelpTopic& t : kTopics)
        if (t.page == page)
            return &t;
    return nullptr;
}

const std::string& HelpPageFor(DocumentType type) {
    for (const auto& [t, page] : kViewPages)
        if (t == type)
            return page;
    // The front row is index.md, so that row has to stay first in kTopics.
    return kTopics.front().page;
}

const std::string& HelpPageFor(HelpPlace place) {
    for (const auto& [p, page] : kPlacePages)
        if (p == place)
            return page;
    return kTopics.front().page;
}
