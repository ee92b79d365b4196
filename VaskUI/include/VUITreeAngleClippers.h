// A tree row for an angle of 0 to pi: a caliper dial whose opening (0 closed
// to 1 fully open) is the value / pi, beside a box showing it in degrees.
#ifndef VASKUI_VUITREEANGLECLIPPERS_H
#define VASKUI_VUITREEANGLECLIPPERS_H

#include <string>

#include "Color.h"
#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"

class VUITreeAngleClippers : public VUITreeControlBase, public IntVal, public RealVal
{
public:
    VUITreeAngleClippers(AssetManager *assetman, std::string name, bool functionable, bool real);
    ~VUITreeAngleClippers() override;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    // The calipers have no integer value: both stop the program.
    void GetValue(int &value) override;
    void SetValue(int value) override;
    // pi times the opening.
    void GetValue(double &value) override;
    // The opening becomes value / pi, unclamped; the dial shows it clamped.
    void SetValue(double value) override;

    VUITreeSubAngleClippers *GetDial() const { return m_dial; }
    ScaleEditBox *GetBox() const { return m_box; }

private:
    VUITreeSubAngleClippers *m_dial = nullptr; // owned
    ScaleEditBox *m_box = nullptr;             // owned
    Color m_middleColour;
    int m_dialWidth = 55;
    int m_dialHeight = 38;
    int m_gap = 6;
    const wxBitmap *m_boxBackground = nullptr; // the asset manager's
    float m_opening = 0.0f;
    bool m_real;
};

#endif
