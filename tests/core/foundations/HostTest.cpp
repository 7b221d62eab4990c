#include "foundations/Host.h"

#include <gtest/gtest.h>

TEST(FileDialogFilters, OnePatternListPerFilter) {
    struct Case {
        std::string filter;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Ravola Track Files (*.dat)|*.dat|All Files (*.*)|*.*|",
         {"Ravola Track Files (*.dat)", "All Files (*)"}},
        {"Comma Separated Text(*.csv)|*.csv|All Files (*.*)|*.*|",
         {"Comma Separated Text (*.csv)", "All Files (*)"}},
        {"Palette (*.pal)|*.pal|All Files (*.*)|*.*", {"Palette (*.pal)", "All Files (*)"}},
        {"Images|*.mip;*.pbf|", {"Images (*.mip *.pbf)"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileDialogFilterTexts(c.filter), c.texts) << c.filter;
}

TEST(Questions, TheNodeTreeQuestionOffersNoFirst) {
    EXPECT_FALSE(DefaultsToYes(Question::ReadTrackTree)); // "(NO Recommended)"
    EXPECT_TRUE(DefaultsToYes(Question::RemoveNode));
    EXPECT_TRUE(DefaultsToYes(Question::RenameMainMembers));
}
