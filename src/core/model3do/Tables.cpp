/*
 * Builds the display texts of points and of four-value records, and manages a point's optional
 * name. The Append methods do the work on a caller's builder, and the versions returning a string
 * wrap them.
 */
#include "model3do/Tables.h"

#include "foundations/Format.h"
#include "model3do/ByteStreams.h"

std::string Point3D::Describe() const {
    TextBuilder out;
    AppendDescription(out);
    return out.Take();
}

void Point3D::AppendDescription(TextBuilder& out) const {
    // "(%2.4f,%2.4f,%2.4f)unk=%d %s", built directly: a point table has millions of lines.
    // The width never pads: four decimals are wider than it.
    out << '(';
    AppendFixedList(out, {m_X, m_Y, m_Z}, 4);
    out << ")unk=";
    // m_W is a double but is shown as a whole number, with its fraction cut off.
    out.Decimal(TruncToInt32(m_W));
    if (m_AliasText && !m_AliasText->empty())
        out << ' ' << m_AliasText->c_str(); // as %s, up to a NUL
}

const std::string& Point3D::AliasText() const {
    // Gives the returned reference something lasting to point at when the point has no name.
    static const std::string none;
    return m_AliasText ? *m_AliasText : none;
}

// An empty text frees the string, so a reference obtained earlier from AliasText must not be used
// afterwards.
void Point3D::SetAliasText(std::string text) {
    if (text.empty())
        m_AliasText.reset();
    else if (m_AliasText)
        *m_AliasText = std::move(text);
    else
        m_AliasText = std::make_unique<std::string>(std::move(text));
}

std::string Point3D::TreeText() const {
    TextBuilder out;
    AppendTreeText(out);
    return out.Take();
}

void Point3D::AppendTreeText(TextBuilder& out) const {
    // "[%d] %s"
    out << '[';
    out.Decimal(m_Index);
    out << "] ";
    AppendDescription(out);
}

void CFourValues::SetNames(const char* a, const char* b, const char* c, const char* d) {
    m_Values[0].m_Name = a;
    m_Values[1].m_Name = b;
    m_Values[2].m_Name = c;
    m_Values[3].m_Name = d;
}

std::string CFourValues::Describe(int index) const {
    return StrFormat("Val[%d]: %f %f %f %f", index, m_Values[0].m_Value, m_Values[1].m_Value,
                     m_Values[2].m_Value, m_Values[3].m_Value);
}
