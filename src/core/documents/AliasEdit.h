#pragma once

#include "documents/Edit.h"

#include <cstdint>
#include <string>

class C3do;

// A point's name as the points editor sets it (`SetPointAlias`): the point's text and the
// file's alias list, as they were before, come back on revert.
class CPointAliasEdit : public CEdit {
public:
    // Edits of one `session` (a points editor while it is open; 0 is none) on the same point
    // merge, so that the dialog's keystrokes are one step back to the alias it opened with.
    CPointAliasEdit(C3do& file, int index, std::string text, std::uint64_t session = 0);
    bool MergeWith(const CEdit& next) override;

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    C3do* m_3do;
    int m_Index;
    std::string m_Text;
    std::uint64_t m_Session;
    std::string m_PointTextBefore;
    // The first alias of the index before the edit; none means the edit appends one.
    bool m_HadAlias = false;
    std::string m_AliasTextBefore;
};
