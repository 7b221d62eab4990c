#pragma once

#include <string>

// The "Please Wait" window of a long operation: opens with the first update at 0, closes with
// the update at 100. The owner creates it before the operation and destroys it afterwards.
class CProgress {
public:
    CProgress() = default;
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Update(const std::string& text, int position);
    bool IsShown() const { return m_Shown; }
    // Whether the user asked to stop: once asked, the operation stays cancelled. An operation
    // polls it between its steps; a read keeps what it has read, a write leaves the old file.
    bool Cancelled();

    std::string m_Text = "Loading .....Please Wait";

private:
    bool m_Shown = false;
    bool m_Cancelled = false;
};
