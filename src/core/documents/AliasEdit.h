#pragma once

#include "documents/Edit.h"

#include <string>

class C3do;

// A point's name as the points editor sets it (`SetPointAlias`): the point's text and the
// file's alias list, as they were before, come back on revert.
class CPointAliasEdit : public CEdit {
public:
    CPointAliasEdit(C3do& file, int index, std::string text);

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    C3do* m_3do;
    int m_Index;
    std::string m_Text;
    std::string m_PointTextBefore;
    // The first alias of the index before the edit; none means the edit appends one.
    bool m_HadAlias = false;
    std::string m_AliasTextBefore;
};
