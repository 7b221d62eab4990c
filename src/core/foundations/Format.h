#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

// printf-style formatting into a std::string, for the exact texts of tree items and messages.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Collects a text in a buffer on the stack while it fits: most texts are one allocation, and
// short appends are plain copies.
class TextBuilder {
public:
    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    void Append(const char* p, std::size_t n) {
        if (n <= sizeof m_Buffer - m_Size) {
            std::memcpy(m_Buffer + m_Size, p, n);
            m_Size += n;
        } else {
            Spill(p, n);
        }
    }
    void Append(std::string_view s) { Append(s.data(), s.size()); }
    void Append(char c) {
        if (m_Size < sizeof m_Buffer)
            m_Buffer[m_Size++] = c;
        else
            Spill(&c, 1);
    }
    TextBuilder& operator<<(std::string_view s) {
        Append(s);
        return *this;
    }
    TextBuilder& operator<<(char c) {
        Append(c);
        return *this;
    }
    void Fill(char c, int n) {
        for (; n > 0; --n)
            Append(c);
    }
    // As %d and %x.
    void Decimal(long long value);
    void Hex(unsigned long long value);
    // Where n more bytes can be written in place, or null once the text is past the buffer;
    // Advance then takes what was written up to `end`. Numbers go there without a copy.
    char* Room(std::size_t n) {
        return n <= sizeof m_Buffer - m_Size ? m_Buffer + m_Size : nullptr;
    }
    void Advance(const char* end) { m_Size = static_cast<std::size_t>(end - m_Buffer); }
    // Empty again, for the next text.
    void Clear() {
        m_Size = 0;
        m_Spilled = false;
        m_Long.clear();
    }
    std::string Take() { return m_Spilled ? std::move(m_Long) : std::string(m_Buffer, m_Size); }
    // The text so far, valid until the next append.
    std::string_view View() const {
        return m_Spilled ? std::string_view(m_Long) : std::string_view(m_Buffer, m_Size);
    }

private:
    // Once the buffer is full the text goes on in a string, the buffer kept empty.
    void Spill(const char* p, std::size_t n);

    char m_Buffer[256];
    std::size_t m_Size = 0;
    bool m_Spilled = false;
    std::string m_Long;
};

// The numbers of the texts made by the million (tree lines), appended without a format to read,
// each exactly as printf's conversion named beside it makes it.
void AppendDecimal(std::string& out, long long value); // %d, %lld
void AppendHex(std::string& out, unsigned long long value); // %x, %llx
void AppendFixed(std::string& out, double value, int precision = 6); // %.*f
// Several, each as %.*f, a comma between them ("%f,%f,%f").
void AppendFixedList(std::string& out, std::initializer_list<double> values, int precision = 6);
void AppendFixedList(TextBuilder& out, std::initializer_list<double> values, int precision = 6);
// The text followed by the number, as "label%d" makes it.
std::string LabelledDecimal(std::string_view label, long long value);
