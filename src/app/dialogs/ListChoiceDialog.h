#pragma once

#include "foundations/Host.h"

#include <QDialog>

class QListWidget;

// "Add New Node...": the lines sorted by text; OK or a double click takes the selected one.
class ListChoiceDialog : public QDialog {
    Q_OBJECT
public:
    ListChoiceDialog(const std::vector<ListChoice>& lines, QWidget* parent = nullptr);
    QListWidget* List() const { return m_List; }
    // The code of the selected line, or nothing.
    std::optional<std::int32_t> Chosen() const;

private:
    QListWidget* m_List;
};
