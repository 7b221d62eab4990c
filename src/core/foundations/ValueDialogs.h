#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The small modal dialogs that edit one or two numbers, without their window. The caller fills
// the members and runs the dialog through the host; the host shows the labels, the description
// and the fields' texts, and hands the texts back on OK. A text that is not a number keeps the
// dialog open with a message; Cancel leaves the members as they were.
class CValueDialog {
public:
    virtual ~CValueDialog() = default;

    std::string m_Caption = "Node Editor....";
    std::string m_Description;

    // How a field is shown and read: a number edit box, a text box, or a check box ("1"/"0").
    enum class FieldType { Integer, Float, Double, Text, Check };

    virtual int FieldCount() const = 0;
    virtual std::string Label(int field) const = 0;
    // The field's value as the dialog first shows it (and after a button or a text change).
    virtual std::string Text(int field) const = 0;
    virtual FieldType TypeOf(int field) const = 0;
    // A disabled field is shown greyed and keeps its value; a read-only one shows a value
    // the dialog computes. The texts of both are handed back like the others.
    virtual bool Enabled(int field) const { return (void)field, true; }
    virtual bool ReadOnly(int field) const { return (void)field, false; }
    // A short note shown beside the field ("Delta1 * 3"), or nothing.
    virtual std::string Note(int field) const { return (void)field, std::string(); }
    // The field's tool tip: what is known of it and its value as a person reads it, or nothing.
    virtual std::string ToolTip(int field) const { return (void)field, std::string(); }

    // OK with the texts the user left in the fields (one per field). Either every value is
    // stored and nothing is returned, or nothing is stored and the message the dialog shows is.
    std::optional<std::string> Accept(const std::vector<std::string>& texts);
    // The field whose text the last refusal was about (the host puts the focus back there),
    // or -1.
    int RefusedField() const { return m_RefusedField; }


    // Buttons besides OK and Cancel. Pressing one reads the fields first (a message, and
    // nothing done, when one does not hold its kind of value), then acts; the host then shows
    // every field's Text again.
    virtual int ButtonCount() const { return 0; }
    virtual std::string ButtonLabel(int button) const { return (void)button, std::string(); }
    // The field the button sits beside, or -1.
    virtual int ButtonField(int button) const { return (void)button, -1; }
    std::optional<std::string> Press(int button, const std::vector<std::string>& texts);

    // The user changed the text of a field. When every field holds its kind of value the
    // values are taken and true is returned: the host shows the other fields' texts again.
    // While a text is being typed it may not be a number yet; that is not an error.
    bool TextChanged(int field, const std::vector<std::string>& texts);

    // One list of lines besides the fields (none when its label is empty); a double click on
    // a line acts on it, and the host then shows the fields and lines again.
    virtual std::string ListLabel() const { return {}; }
    virtual std::vector<std::string> ListLines() const { return {}; }
    virtual void ActivateLine(int line) { (void)line; }

protected:
    // Stores a value that has been checked to fit the field's type.
    virtual void Store(int field, double value) = 0;
    virtual void StoreText(int field, const std::string& text) { (void)field, (void)text; }
    // Why a well-formed value cannot be kept (out of the range the file stores), or nothing.
    virtual std::optional<std::string> Refuse(int field, double value) const {
        return (void)field, (void)value, std::nullopt;
    }
    virtual std::optional<std::string> RefuseText(int field, const std::string& text) const {
        return (void)field, (void)text, std::nullopt;
    }
    // Asked before OK reads the fields: a message keeps the dialog open with nothing stored.
    virtual std::optional<std::string> RefuseOk() const { return std::nullopt; }
    // A message when the button cannot do its part (nothing is then changed).
    virtual std::optional<std::string> OnButton(int button) {
        return (void)button, std::nullopt;
    }
    virtual void OnTextChanged(int field) { (void)field; }

private:
    int m_RefusedField = -1;
    // Reads and checks every field; stores all of them only when all are good.
    std::optional<std::string> Read(const std::vector<std::string>& texts, bool check);
};

// The range message of an integer field ("Red must be between 0 and 255.").
std::string OutOfRangeMessage(const std::string& label, long long low, long long high);
// Sorts lines as the system's sorted list boxes do: letters without case, and spaces and
// punctuation before digits and letters, so "[1] = ..." comes before "[10] = ...".
bool ListBoxLess(const std::string& a, const std::string& b);

// The library's messages for a field that does not hold a number.
inline constexpr const char* kNotAnInteger = "Please enter an integer.";
inline constexpr const char* kNotANumber = "Please enter a number.";

// The message of a field that does not hold a number, naming it ("Please enter a number in
// X."); the library's own text when the field has no label.
std::string NotANumberMessage(const std::string& label, bool integer);

// Formats as the dialogs show their values: integers in decimal, floats as the shortest text
// that reads back as the same float.
std::string FormatDialogInt(std::int32_t value);
std::string FormatDialogFloat(float value);
// A value held as a double but stored by the file in another form (a float, a fixed-point
// integer): the shortest text that reads back to the same stored value. A text left as shown
// keeps the exact value the dialog holds (see `Read`).
std::string FormatDialogStored(double value, double (*stored)(double));
double StoredAsFloat(double value);
// Parses a field's text; nothing when it is not a number of that kind. Spaces around the
// number are allowed; an integer must fit 32 bits, a float must be finite as a float.
std::optional<std::int32_t> ParseDialogInt(const std::string& text);
std::optional<float> ParseDialogFloat(const std::string& text);
// Coordinates held as doubles that the file stores as floats: `FormatDialogStored` with
// `StoredAsFloat`.
std::string FormatDialogDouble(double value);
// The widest text a number field of the type shows (its width is sized to it); empty for
// text and check fields.
std::string WidestDialogText(CValueDialog::FieldType type);
std::optional<double> ParseDialogDouble(const std::string& text);

class CEditOneVar : public CValueDialog {
public:
    std::string m_Label = "Var1";
    std::int32_t m_Value = 0;

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return m_Label; }
    std::string Text(int) const override { return FormatDialogInt(m_Value); }

    FieldType TypeOf(int) const override { return FieldType::Integer; }

protected:
    void Store(int, double v) override { m_Value = static_cast<std::int32_t>(v); }
};

class CEditOneFVar : public CValueDialog {
public:
    std::string m_Label = "Var1";
    float m_Value = 0;

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return m_Label; }
    std::string Text(int) const override { return FormatDialogFloat(m_Value); }

    FieldType TypeOf(int) const override { return FieldType::Float; }

protected:
    void Store(int, double v) override { m_Value = static_cast<float>(v); }
};

class CEditTwoVar : public CValueDialog {
public:
    std::string m_Label1 = "Var1";
    std::string m_Label2 = "Var2";
    std::int32_t m_Value1 = 0;
    std::int32_t m_Value2 = 0;

    int FieldCount() const override { return 2; }
    std::string Label(int field) const override { return field == 0 ? m_Label1 : m_Label2; }
    std::string Text(int field) const override {
        return FormatDialogInt(field == 0 ? m_Value1 : m_Value2);
    }

    FieldType TypeOf(int) const override { return FieldType::Integer; }

protected:
    void Store(int field, double v) override {
        (field == 0 ? m_Value1 : m_Value2) = static_cast<std::int32_t>(v);
    }
};

class CEditTwoFVar : public CValueDialog {
public:
    std::string m_Label1 = "Var1";
    std::string m_Label2 = "Var2";
    float m_Value1 = 0;
    float m_Value2 = 0;

    int FieldCount() const override { return 2; }
    std::string Label(int field) const override { return field == 0 ? m_Label1 : m_Label2; }
    std::string Text(int field) const override {
        return FormatDialogFloat(field == 0 ? m_Value1 : m_Value2);
    }

    FieldType TypeOf(int) const override { return FieldType::Float; }

protected:
    void Store(int field, double v) override {
        (field == 0 ? m_Value1 : m_Value2) = static_cast<float>(v);
    }
};

// The host's modal window for a value dialog: true when the user confirmed (and Accept took
// the texts), false on Cancel.
struct DialogColour {
    int red = 0, green = 0, blue = 0;
};

class CPolygonEditor;

class IValueDialogs {
public:
    virtual ~IValueDialogs() = default;
    virtual bool Run(CValueDialog& dialog) = 0;
    // The platform's colour chooser preset to a colour; nothing when cancelled.
    virtual std::optional<DialogColour> ChooseColour(DialogColour initial) { return (void)initial, std::nullopt; }
    // The "Polygon Editor..." window on its model; true on OK (the model's OnOk is then due).
    virtual bool RunPolygonEditor(CPolygonEditor& editor) { return (void)editor, false; }
};

// Runs the dialog through the current host; without one it is cancelled.
bool RunDialog(CValueDialog& dialog);
std::optional<DialogColour> ChooseColour(DialogColour initial);
// The colour button of the colour dialogs: the chooser preset to the components, and what it
// gives clamped to a byte each and opaque; false (nothing changed) when cancelled.
bool ChooseColourComponents(std::int32_t& red, std::int32_t& green, std::int32_t& blue,
                            std::int32_t& alpha);
// The colour word of a record: alpha, red, green, blue from the high byte down.
std::int32_t ColourWordOf(std::int32_t alpha, std::int32_t red, std::int32_t green,
                          std::int32_t blue);
