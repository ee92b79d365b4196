// A tree row for an angle, a date or a time of day: a round dial with one
// handle beside a box. In the angle style the value is minimum + the dial's
// fraction of a turn times the range (0 to 2 pi by default), shown in
// degrees; in the date and time styles the value is the fraction of a turn
// (0 to 1), shown as the engine's date or time text.
#ifndef VASKUI_VUITREEANGLESELECT_H
#define VASKUI_VUITREEANGLESELECT_H

#include <string>

#include "VUISubControls.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"

class VaskEdit;

class VUITreeAngleSelect : public VUITreeControlBase, public IntVal, public RealVal
{
public:
    enum DisplayStyle
    {
        kAngle = 0,
        kDate = 1,
        kTime = 2
    };

    VUITreeAngleSelect(AssetManager *assetman, std::string name, bool functionable, bool real, bool editable);
    ~VUITreeAngleSelect() override;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    // The value plus 0.5, truncated; beyond the int range its end.
    void GetValue(int &value) override;
    // Sends the truncated fraction; the date and time boxes take no integer.
    void SetValue(int value) override;
    void GetValue(double &value) override;
    void SetValue(double value) override;

    // Before Create only; also sets the span: 0 to 2 pi for angles, 0 to 1 else.
    void SetDisplayStyle(int i);
    int GetDisplayStyle() const { return m_displayStyle; }
    // At any time; the box's scale stays.
    void SetRangeVals(double min, double max);
    // Degrees; the dial's handle goes back to the fraction 0, the value stays.
    void SetZeroVal(double degrees);
    double GetZeroVal() const { return m_zeroOffset; }
    // The dial turns only counter-clockwise: setting it stops the program.
    void SetClockwiseVal(bool clockwise);
    bool GetClockwiseVal() const { return m_clockwise; }

    VUITreeSubAngle *GetDial() const { return m_dial; }
    VaskEdit *GetBox() const { return anglecontrolval; }

private:
    VUITreeSubAngle *m_dial = nullptr;         // owned
    VaskEdit *anglecontrolval = nullptr;       // owned
    const wxBitmap *m_boxBackground = nullptr; // the asset manager's
    int m_dialWidth = 55;
    int m_dialHeight = 38;
    int m_gap = 6;
    double m_max;
    double m_min = 0.0;
    double m_range;
    bool m_editable;
    int m_displayStyle = kAngle;
    double m_value = 0.0;
    bool m_clockwise = false;
    double m_zeroOffset = 270.0;
    bool m_real;
};

#endif
