/*
 * Checks that the value dialogs turn their fields into text and typed text back into values. A
 * field's Text supplies what the dialog shows, and Accept parses one text per field, returning
 * nullopt on success or the message for the user. RunDialog puts the installed host between the
 * two: it shows the texts, passes the answers to Accept and repeats until they are taken or the
 * user cancels. A refusal or a cancel must leave the members as they were, so the tests preset the
 * values before each run.
 */
#include "foundations/ValueDialogs.h"
#include "support/Fixtures.h"

#include <cmath>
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
    // Parsed instead of compared as text, because the rule here is that no bit of the float is
    // lost, however it is spelled.
    EXPECT_EQ(std::strtof(two.Text(1).c_str(), nullptr), -1.0e-7f);
    EXPECT_EQ(FormatDialogDouble(0.1), "0.1");
    // A third has no exact short text, so the comparison is made at float precision, which is all
    // the text has to carry.
    EXPECT_EQ(std::strtof(FormatDialogDouble(1.0 / 3).c_str(), nullptr), 1.0f / 3);
}

TEST(ValueDialogs, OkStoresEveryValueOrNone) {
    struct Case {
        std::vector<std::string> texts;
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {{"12", "-7"}, std::nullopt},
        {{" 3 ", "4"}, std::nullopt},
        {{"12", "x"}, "Please enter an integer in Var2."}, // names the field
        {{"1.5", "2"}, "Please enter an integer in Var1."},
        {{"", "2"}, "Please enter an integer in Var1."},
        // An integer too wide for the field says so.
        {{"2147483648", "0"}, "Var1 must be between -2147483648 and 2147483647."},
        {{"0", "-99999999999999999999"}, "Var2 must be between -2147483648 and 2147483647."},
        {{"-2147483648", "2147483647"}, std::nullopt},
    };
    for (const Case& c : cases) {
        CEditTwoVar d;
        // 100 and 200 appear in none of the texts, so a value stored by mistake shows up.
        d.m_Value1 = 100;
        d.m_Value2 = 200;
        auto message = d.Accept(c.texts);
        EXPECT_EQ(message, c.message) << c.texts[0] << "," << c.texts[1];
        if (message) {
            // A rejected text leaves both values as they were, the valid one too.
            EXPECT_EQ(d.m_Value1, 100);
            EXPECT_EQ(d.m_Value2, 200);
        } else {
            // stoll skips leading blanks and stops at trailing ones, so " 3 " is expected to store
            // 3.
            EXPECT_EQ(d.m_Value1, std::stoll(c.texts[0]));
            EXPECT_EQ(d.m_Value2, std::stoll(c.texts[1]));
        }
    }
}

TEST(ValueDialogs, FloatFieldsRejectWhatIsNotAFiniteFloat) {
    // "nan" and "inf" are texts strtof itself would take, and 1e39 lies beyond the largest float,
    // about 3.4e38, so parsing alone is not enough. A comma is no decimal point, while a trailing
    // blank does no harm.
    const std::pair<std::string, bool> cases[] = {
        {"0.995", true}, {"-3e2", true}, {"1,5", false}, {"abc", false},  {"nan", false},
        {"inf", false},  {"1e39", false}, {"", false},   {"2.5 ", true},
    };
    for (const auto& [text, ok] : cases) {
        CEditOneFVar d;
        d.m_Value = 7;
        auto message = d.Accept({text});
        EXPECT_EQ(!message, ok) << text;
        if (message) {
            // A number out of range gets the same message as plain letters, unlike the integer
            // fields, which state their range.
            EXPECT_EQ(*message, "Please enter a number in Var1.");
            EXPECT_EQ(d.m_Value, 7);
        }
    }
}

TEST(ValueDialogs, HostKeepsTheDialogOpenUntilTheTextIsANumber) {
    RecordingDialogs dialogs;
    // Answers are queued before RunDialog and used up in order: "ten" is refused, then "10" is
    // accepted.
    dialogs.Ok({"ten"});
    dialogs.Ok({"10"});
    CEditOneVar d;
    d.m_Label = "Plane Number";
    d.m_Value = 3;
    EXPECT_TRUE(RunDialog(d));
    EXPECT_EQ(d.m_Value, 10);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Please enter an integer in Plane Number."});
    // Two answers but one showing: the refusal keeps the same dialog open instead of starting a
    // new one.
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
    // No RecordingDialogs exists in this test, so nobody can answer and RunDialog must report a
    // cancel.
    EXPECT_FALSE(RunDialog(d));
    EXPECT_EQ(d.m_Value, 2);
}


TEST(ValueDialogs, NumbersShowTheShortestTextOfWhatTheFileStores) {
    struct Case {
        double value;
        const char* text;
    };
    // Floats held as doubles, and computed values, without their noise.
    const Case cases[] = {
        {90.26873016357422, "90.26873"},
        {3.2500000298023224, "3.25"},
        {-1.6335757399565942e-11, "-1.6335757e-11"},
        {0.0, "0"},
        {-7.5, "-7.5"},
        {1.0e10, "1e+10"},
    };
    // Floats near 3.25 are about 2.4e-7 apart, so 3.2500000298023224 rounds to the float 3.25 and
    // shows as "3.25".
    for (const Case& c : cases)
        EXPECT_EQ(FormatDialogDouble(c.value), c.text) << c.value;
    EXPECT_EQ(FormatDialogFloat(90.26873f), "90.26873");
    EXPECT_EQ(FormatDialogFloat(-1.0e-7f), "-1e-07");
    // Fields are sized for the widest text: it is at least as wide as any shown.
    for (float v : {-3.4028235e38f, -1.17549435e-38f, -1.4e-45f, -1.2345679e-11f})
        EXPECT_LE(FormatDialogFloat(v).size(), WidestDialogText(CValueDialog::FieldType::Float).size())
            << FormatDialogFloat(v);
    EXPECT_EQ(WidestDialogText(CValueDialog::FieldType::Integer), "-2147483648");
    // A fixed-point value: the digits that give back the same whole number of units.
    auto units = [](double v) { return std::round(v * 19685.0); };
    // This is about 3.2500381. "3.25" would give 63976.25 units and round to 63976, one too few,
    // while "3.25004" gives 63977.04 and rounds to 63977, which is why seven characters are
    // enough.
    double stored = 63977 / 19685.0;
    std::string text = FormatDialogStored(stored, +[](double v) { return std::round(v * 19685.0); });
    EXPECT_EQ(units(std::strtod(text.c_str(), nullptr)), 63977.0) << text;
    EXPECT_LE(text.size(), 7u) << text;
}

namespace {
// The smallest dialog with a Double field, whose text can show fewer digits than m_Value holds.
class OneDouble : public CValueDialog {
public:
    double m_Value = 0;
    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return "X:"; }
    std::string Text(int) const override { return FormatDialogDouble(m_Value); }
    FieldType TypeOf(int) const override { return FieldType::Double; }

protected:
    void Store(int, double value) override { m_Value = value; }
};
} // namespace

TEST(ValueDialogs, ANumberLeftAsShownKeepsTheExactValueAndABadOneNamesItsField) {
    OneDouble d;
    d.m_Value = 3.2500000298023224;
    // Parsing "3.25" alone would drop the tail of the stored value, so a text equal to the one
    // shown has to count as unchanged.
    EXPECT_EQ(d.Accept({"3.25"}), std::nullopt);
    EXPECT_EQ(d.m_Value, 3.2500000298023224) << "OK without a change stores what was there";
    EXPECT_EQ(d.Accept({"3.5"}), std::nullopt);
    EXPECT_EQ(d.m_Value, 3.5);
    // The label is "X:", but the message names the field without its colon.
    EXPECT_EQ(d.Accept({"abc"}), std::optional<std::string>("Please enter a number in X."));
    EXPECT_EQ(d.RefusedField(), 0);
    EXPECT_EQ(d.Accept({"1"}), std::nullopt);
    // An accepted entry resets the refused field to -1, so an index from an earlier refusal does
    // not linger.
    EXPECT_EQ(d.RefusedField(), -1);
}
