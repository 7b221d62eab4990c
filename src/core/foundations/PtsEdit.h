#pragma once

#include "foundations/ValueDialogs.h"

#include <functional>

// The "Points Editor" without its window: X, Y and Z of a point (or of the centre of view),
// its index, and its alias box. What "Update", "View Center" and an alias change do to the
// model is given by whoever opens it; without a point they are not set and do nothing.
class CPtsEdit : public CValueDialog {
public:
    CPtsEdit() { m_Caption = "Points Editor"; }

    float m_X = 0, m_Y = 0, m_Z = 0;
    std::string m_IndexText; // "%d" of the point's index; empty without a point
    std::string m_Alias;     // starts empty even for a point that has one

    std::function<void(float x, float y, float z)> m_OnUpdate;
    std::function<void(float x, float y, float z)> m_OnViewCenter;
    std::function<void(const std::string& alias)> m_OnAlias;

    int FieldCount() const override { return 3; }
    std::string Label(int field) const override;
    std::string Text(int field) const override;

    // The buttons: read the fields (a message, and nothing done, when one is not a number),
    // then act.
    std::optional<std::string> Update(const std::vector<std::string>& texts);
    std::optional<std::string> ViewCenter(const std::vector<std::string>& texts);
    // Each change of the alias text, at once.
    void AliasChanged(const std::string& text);

protected:
    FieldType TypeOf(int) const override { return FieldType::Float; }
    void Store(int field, double value) override;
};
