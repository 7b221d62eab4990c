/*
 * Collects log text in a fixed buffer and hands each flushed piece to the sink, while keeping the
 * whole text and a running count of its line ends. Overflow, sync and the destructor all end in
 * Flush, so the sink must outlive this object.
 */
#include "foundations/OutputLog.h"

#include <algorithm>

OutputStreamBuf::OutputStreamBuf(IOutputSink& sink, std::size_t bufferSize)
    : m_Sink(sink), m_Buffer(std::max<std::size_t>(bufferSize, 1)) {
    setp(m_Buffer.data(), m_Buffer.data() + m_Buffer.size());
}

OutputStreamBuf::~OutputStreamBuf() {
    sync();
}

std::size_t OutputStreamBuf::LastLine() const {
    if (m_Text.empty())
        return 0;
    // A final line end opens no new line: "a\nb\n" has two and gives 1, the same as "a\nb" with
    // one.
    return m_LineEnds - (m_Text.back() == '\n' ? 1 : 0);
}

OutputStreamBuf::int_type OutputStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        Flush(nullptr, 0);
        return traits_type::not_eof(c);
    }
    char ch = traits_type::to_char_type(c);
    Flush(&ch, 1);
    return c;
}

int OutputStreamBuf::sync() {
    Flush(nullptr, 0);
    return 0;
}

void OutputStreamBuf::Flush(const char* extra, std::size_t extraLength) {
    std::string pending(pbase(), pptr());
    pending.append(extra ? extra : "", extraLength);
    setp(m_Buffer.data(), m_Buffer.data() + m_Buffer.size());
    if (pending.empty())
        return;
    m_LineEnds += static_cast<std::size_t>(std::count(pending.begin(), pending.end(), '\n'));
    m_Text += pending;
    m_Sink.AppendText(pending, LastLine());
}
