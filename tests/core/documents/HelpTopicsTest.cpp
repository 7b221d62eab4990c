/*
 * Holds the help lookup and the manual on disk to each other. Document types and interface places
 * are mapped to page names, and those names must be found in the topic list. The topic list in
 * turn must equal the set of .md files in the folder STRADEL_MANUAL_DIR, so adding, renaming or
 * removing a page means changing both.
 */
#include "documents/HelpTopics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

// F1 opens the page of the active window: every window and place has a page the manual has.
TEST(HelpTopics, EveryWindowHasItsPage) {
    const std::pair<DocumentType, const char*> views[] = {
        {DocumentType::TrackProject, "track-view.md"}, {DocumentType::TrackArchive, "track-view.md"},
        {DocumentType::LoneTrk, "track-view.md"},      {DocumentType::TrkTable, "track-table.md"},
        {DocumentType::Object3do, "view-3do.md"},      {DocumentType::AiLine, "lp-chart.md"},
    };
    for (const auto& [type, page] : views) {
        EXPECT_EQ(HelpPageFor(type), page) << InfoOf(type).documentName;
        EXPECT_NE(FindHelpTopic(HelpPageFor(type)), nullptr);
    }
    for (const DocumentTypeInfo& info : DocumentTypes())
        EXPECT_NE(FindHelpTopic(HelpPageFor(info.type)), nullptr) << info.documentName;
    // A place without a page of its own falls back to the first topic, so the order of the topic
    // list matters.
    EXPECT_EQ(HelpPageFor(HelpPlace::Nowhere), HelpTopics().front().page);
    EXPECT_EQ(HelpPageFor(HelpPlace::TreePanel), "tree-panel.md");
    EXPECT_EQ(HelpPageFor(HelpPlace::OutputPanel), "output-panel.md");
    EXPECT_EQ(HelpPageFor(HelpPlace::Frame), "main-window.md");
    EXPECT_EQ(HelpPageFor(HelpPlace::Dialog), "dialogs.md");
    EXPECT_EQ(FindHelpTopic("no-such-page.md"), nullptr);
}

// The contents and the pages on disk are the same set, every page has a title, and every link
// between pages reaches one.
TEST(HelpTopics, ContentsMatchTheManualAndLinksResolve) {
    const fs::path manual = STRADEL_MANUAL_DIR;
    std::set<std::string> listed, onDisk;
    for (const HelpTopic& t : HelpTopics()) {
        // Comparing the two sets below would hide a topic listed twice, so the failed insert
        // reports it here.
        EXPECT_TRUE(listed.insert(t.page).second) << "listed twice: " << t.page;
        EXPECT_FALSE(t.title.empty()) << t.page;
    }
    for (const auto& entry : fs::directory_iterator(manual))
        if (entry.path().extension() == ".md")
            onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(listed, onDisk);

    // Group 1 is the target without its fragment: "(dialogs.md#open)" gives "dialogs.md", while
    // "(#open)" gives an empty target, which is skipped below like a web address.
    const std::regex link(R"(\]\(([^)#\s]*)(#[^)\s]*)?\))");
    for (const std::string& page : onDisk) {
        std::string text = ReadText(manual / page);
        EXPECT_EQ(text.rfind("# ", 0), 0u) << page << " starts with its heading";
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            std::string target = (*m)[1];
            if (target.empty() || target.find("://") != std::string::npos)
                continue;
            EXPECT_TRUE(fs::exists(manual / target)) << page << " links to " << target;
        }
    }
}
