/*
 * Switches a 3DO file's centre of view between the saved and the chosen coordinates.
 */
#include "documents/CentreEdit.h"

#include "model3do/C3do.h"

// The base class gets no file, but Put still names it in the change it reports.
CCentreEdit::CCentreEdit(C3do& file, const std::array<double, 3>& centre)
    : CEdit("Select Viewpoint", nullptr), m_3do(&file),
      m_Before{file.m_Centre[0], file.m_Centre[1], file.m_Centre[2]}, m_After(centre) {}

Change CCentreEdit::Put(const std::array<double, 3>& centre) {
    for (int i = 0; i < 3; ++i)
        m_3do->m_Centre[i] = centre[static_cast<std::size_t>(i)];
    return {ChangeTarget::File, ChangeKind::Changed, m_3do, nullptr, -1};
}
