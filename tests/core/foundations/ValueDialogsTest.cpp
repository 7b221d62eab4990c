/*
 * Checks small dialogs that edit one or two numbers: values become texts, Accept turns the texts
 * back into values, and RunDialog repeats this with a host until the input is valid or cancelled.
 * Accept returns no message on success and otherwise the reason, leaving the values untouched.
 */
#include "foundations/ValueDialogs.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

TEST(ValueDialogs, DefaultsLabelsAndTexts) {
    CEditOneVar one;
    CEditTwoFVar two;
    EXPECT_EQ(one.m_Caption, "Node Editor....");
    EXPECT_EQ(one.Label(0), "Var1");
    EXPECT_EQ(one.Text(0), "0");
    EXPECT_EQ(two.FieldCount(), 2);
    EXPECT_EQ(two.Label(1), "Var2");
    two.m_Value1 = 0.2f;
    two.m_Value2 = -1.0e-7f;
    // The texts read back as the very same floats.
    EXPECT_EQ(two.Text(0), "0.2");
    EXPECT_EQ(std::strtof(two.Text(1).c_str(), nullptr), -1.0e-7f);
    EXPECT_EQ(FormatDialogDouble(0.1), "0.1");
    EXPECT_EQ(std::strtod(FormatDialogDouble(1.0 / 3).c_str(), nullptr), 1.0 / 3);
}

TEST(ValueDialogs, OkStoresEveryValueOrNone) {
    struct Case {
        std::vector<std::string> texts;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {{"12", "-7"}, std::nullopt},
        {{" 3 ", "4"}, std::nullopt},
        {{"12", "x"}, kNotAnInteger},
        {{"1.5", "2"}, kNotAnInteger},
        {{"", "2"}, kNotAnInteger},
        // An integer too wide for the field says so.
        {{"2147483648", "0"}, "Var1 must be between -2147483648 and 2147483647."},
        {{"0", "-99999999999999999999"}, "Var2 must be between -2147483648 and 2147483647."},
        {{"-2147483648", "2147483647"}, std::nullopt},
    };
    // Both values start at numbers found in no case, so a partial store shows up: with "12" and
    // "x" the first field must still hold 100.
    for (const Case& c : cases) {
        CEditTwoVar d;
        d.m_Value1 = 100;
        d.m_Value2 = 200;
        auto message = d.Accept(c.texts);
        EXPECT_EQ(message, c.message) << c.texts[0] << "," << c.texts[1];
        if (message) {
            // A rejected text leaves both values as they were, the valid one too.
            EXPECT_EQ(d.m_Value1, 100);
            EXPECT_EQ(d.m_Value2, 200);
        } else {
            // std::stoll skips leading spaces and stops at trailing ones, so it gives 3 for " 3 ",
            // as the dialog must.
            EXPECT_EQ(d.m_Value1, std::stoll(c.texts[0]));
            EXPECT_EQ(d.m_Value2, std::stoll(c.texts[1]));
        }
    }
}

TEST(ValueDialogs, FloatFieldsRejectWhatIsNotAFiniteFloat) {
    const std::pair<std::string, bool> cases[] = {
        {"0.995", true}, {"-3e2", true}, {"1,5", false}, {"abc", false},  {"nan", false},
        {"inf", false},  {"1e39", false}, {"", false},   {"2.5 ", true},
    };
    // "1e39" is a well-formed number but lies above the largest float, about 3.4e38, so it is
    // refused like "inf".
    for (const auto& [text, ok] : cases) {
        CEditOneFVar d;
        d.m_Value = 7;
        auto message = d.Accept({text});
        EXPECT_EQ(!message, ok) << text;
        if (message) {
            EXPECT_EQ(*message, kNotANumber);
            EXPECT_EQ(d.m_Value, 7);
        }
    }
}

TEST(ValueDialogs, HostKeepsTheDialogOpenUntilTheTextIsANumber) {
    RecordingDialogs dialogs;
    // Both answers serve a single RunDialog call: "ten" is refused with a message, then "10" is
    // taken. That is why two answers leave only one entry in shown.
    dialogs.Ok({"ten"});
    dialogs.Ok({"10"});
    CEditOneVar d;
    d.m_Label = "Plane Number";
    d.m_Value = 3;
    EXPECT_TRUE(RunDialog(d));
    EXPECT_EQ(d.m_Value, 10);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kNotAnInteger});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].labels, std::vector<std::string>{"Plane Number"});
    EXPECT_EQ(dialogs.shown[0].texts, std::vector<std::string>{"3"});

    dialogs.Cancel();
    EXPECT_FALSE(RunDialog(d));
    EXPECT_EQ(d.m_Value, 10);
}

TEST(ValueDialogs, WithoutAHostDialogsAreCancelled) {
    CEditOneFVar d;
    d.m_Value = 2;
    EXPECT_FALSE(RunDialog(d));
    EXPECT_EQ(d.m_Value, 2);
}

