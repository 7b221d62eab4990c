#pragma once

#include "documents/Edit.h"

#include <array>

class C3do;

// The centre of view of a 3DO file, which every view of the file shares ("Select Viewpoint",
// the points editor's "View Center"). It is not part of what a save writes, so the file's
// modified mark is left alone.
class CCentreEdit : public CEdit {
public:
    CCentreEdit(C3do& file, const std::array<double, 3>& centre);

protected:
    Change DoApply() override { return Put(m_After); }
    Change DoRevert() override { return Put(m_Before); }

private:
    Change Put(const std::array<double, 3>& centre);

    C3do* m_3do;
    std::array<double, 3> m_Before, m_After;
};
