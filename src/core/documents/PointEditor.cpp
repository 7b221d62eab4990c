/*
 * Runs the point dialog on a copy of the coordinates, narrowed to float on the way in, so even an
 * unchanged OK can return slightly different doubles. Aliases are written while the dialog is
 * open, and Cancel does not undo them.
 */
#include "documents/PointEditor.h"

#include "foundations/Format.h"
#include "foundations/PtsEdit.h"
#include "model3do/C3do.h"

std::optional<std::array<double, 3>> RunPointEditor(C3do& file, int index,
                                                    const std::array<double, 3>& xyz) {
    CPtsEdit dialog;
    dialog.m_X = static_cast<float>(xyz[0]);
    dialog.m_Y = static_cast<float>(xyz[1]);
    dialog.m_Z = static_cast<float>(xyz[2]);
    dialog.m_IndexText = StrFormat("%d", index);
    C3do* owner = &file;
    if (file.m_Document && index >= 0)
        dialog.m_OnAlias = [owner, index](const std::string& alias) {
            owner->SetPointAlias(index, alias);
        };
    if (!RunDialog(dialog))
        return std::nullopt;
    return std::array<double, 3>{dialog.m_X, dialog.m_Y, dialog.m_Z};
}
