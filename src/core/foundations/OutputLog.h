#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <vector>

// The output panel as the log sees it: each flush hands over the text written since the last
// one. The panel appends it (a text without a line end joins the next one) and shows the line
// `firstVisibleLine` at the top.
class IOutputSink {
public:
    virtual ~IOutputSink() = default;
    virtual void AppendText(const std::string& text, std::size_t firstVisibleLine) = 0;
};

// The one stream buffer behind both log channels once the main window exists: text appears in
// the order written, whichever channel wrote it. It flushes at a line end (std::endl), on an
// explicit flush and when its buffer is full; a flush passes on only the new text, so a long
// session costs the same per line as a short one.
class OutputStreamBuf : public std::streambuf {
public:
    explicit OutputStreamBuf(IOutputSink& sink, std::size_t bufferSize = 4096);
    ~OutputStreamBuf() override;

    // All text flushed so far ('\n' line ends).
    const std::string& Text() const { return m_Text; }
    // The line that holds the last character, counted from 0.
    std::size_t LastLine() const;

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    int_type underflow() override { return traits_type::eof(); }

private:
    void Flush(const char* extra, std::size_t extraLength);

    IOutputSink& m_Sink;
    std::vector<char> m_Buffer;
    std::string m_Text;
    std::size_t m_LineEnds = 0;
};
