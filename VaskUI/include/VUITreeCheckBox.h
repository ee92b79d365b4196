// A tree row for an on/off value held as the integer 0 or 1: one skinned
// toggle right of the name, joined to the connector by a short line. A click
// reports NodeChangedHint; the toggle's state is the value.
#ifndef VASKUI_VUITREECHECKBOX_H
#define VASKUI_VUITREECHECKBOX_H

#include <string>

#include "VUISubControls.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"

class wxBitmap;

class VUITreeCheckBox : public VUITreeControlBase, public IntVal
{
public:
    VUITreeCheckBox(AssetManager *assetman, std::string name, bool functionable);
    ~VUITreeCheckBox() override;

    // The label part is drawn once and kept; every paint is one copy.
    void OnDraw(wxDC *dc) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    // 1 when the toggle is on, else 0 (also before Create).
    void GetValue(int &value) override;
    // Clamped to 0..1; nothing before Create.
    void SetValue(int value) override;

    VUITreeSubButtonToggle *GetToggle() const { return m_toggle; }

private:
    VUITreeSubButtonToggle *m_toggle = nullptr; // owned
    wxBitmap *m_rowImage = nullptr;             // owned
};

#endif
