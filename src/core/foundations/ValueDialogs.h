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

    virtual int FieldCount() const = 0;
    virtual std::string Label(int field) const = 0;
    // The field's value as the dialog first shows it.
    virtual std::string Text(int field) const = 0;

    // OK with the texts the user left in the fields (one per field). Either every value is
    // stored and nothing is returned, or nothing is stored and the message the dialog shows is.
    std::optional<std::string> Accept(const std::vector<std::string>& texts);

protected:
    enum class FieldType { Integer, Float, Double };
    virtual FieldType TypeOf(int field) const = 0;
    // Stores a value that has been checked to fit the field's type.
    virtual void Store(int field, double value) = 0;
};

// The library's messages for a field that does not hold a number.
inline constexpr const char* kNotAnInteger = "Please enter an integer.";
inline constexpr const char* kNotANumber = "Please enter a number.";

// Formats as the dialogs show their values: integers in decimal, floats as "%g" with enough
// digits to read back the same float.
std::string FormatDialogInt(std::int32_t value);
std::string FormatDialogFloat(float value);
// Parses a field's text; nothing when it is not a number of that kind. Spaces around the
// number are allowed; an integer must fit 32 bits, a float must be finite as a float.
std::optional<std::int32_t> ParseDialogInt(const std::string& text);
std::optional<float> ParseDialogFloat(const std::string& text);
// Coordinates held as doubles: shown with enough digits to read back the same double, so an OK
// without a change stores exactly what was there.
std::string FormatDialogDouble(double value);
std::optional<double> ParseDialogDouble(const std::string& text);

class CEditOneVar : public CValueDialog {
public:
    std::string m_Label = "Var1";
    std::int32_t m_Value = 0;

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return m_Label; }
    std::string Text(int) const override { return FormatDialogInt(m_Value); }

protected:
    FieldType TypeOf(int) const override { return FieldType::Integer; }
    void Store(int, double v) override { m_Value = static_cast<std::int32_t>(v); }
};

class CEditOneFVar : public CValueDialog {
public:
    std::string m_Label = "Var1";
    float m_Value = 0;

    int FieldCount() const override { return 1; }
    std::string Label(int) const override { return m_Label; }
    std::string Text(int) const override { return FormatDialogFloat(m_Value); }

protected:
    FieldType TypeOf(int) const override { return FieldType::Float; }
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

protected:
    FieldType TypeOf(int) const override { return FieldType::Integer; }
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

protected:
    FieldType TypeOf(int) const override { return FieldType::Float; }
    void Store(int field, double v) override {
        (field == 0 ? m_Value1 : m_Value2) = static_cast<float>(v);
    }
};

// The host's modal window for a value dialog: true when the user confirmed (and Accept took
// the texts), false on Cancel.
class IValueDialogs {
public:
    virtual ~IValueDialogs() = default;
    virtual bool Run(CValueDialog& dialog) = 0;
};

// Runs the dialog through the current host; without one it is cancelled.
bool RunDialog(CValueDialog& dialog);
