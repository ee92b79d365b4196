// A tree row for an integer or real number: a thumb wheel dragged to change
// the value within limits, under an edit box that shows it and takes a typed
// one. Drags report NodeChangingHint, releases and commits NodeChangedHint.
#ifndef VASKUI_VUITREETHUMBWHEEL_H
#define VASKUI_VUITREETHUMBWHEEL_H

#include <string>

#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"

class VUITreeThumbWheel : public VUITreeControlBase, public IntVal, public RealVal
{
public:
    VUITreeThumbWheel(AssetManager *assetman, std::string name, bool functionable, double Max, double Min,
                      double Start, double step, bool real);
    ~VUITreeThumbWheel() override;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;
    int GetMaxHeight() override;

    // The value plus 0.5, truncated; beyond the int range its end.
    void GetValue(int &value) override;
    void SetValue(int value) override;
    void GetValue(double &value) override;
    void SetValue(double value) override;

    // Shows v without a report; the last two arguments are not used.
    void SetVal(double v, bool notify, int index);
    double GetVal() const { return m_value; }
    // New limits and value for the wheel and the box alone: the row's own
    // limits and value stay, and nothing is reported.
    void ResetVals(double min, double max, double start);

    double GetMax() const { return m_max; }
    double GetMin() const { return m_min; }
    double GetStart() const { return m_start; }
    VUITreeSubThumbWheel *GetWheel() const { return m_wheel; }
    VUITreeSubEditBox *GetBox() const { return m_box; }

private:
    VUITreeSubThumbWheel *m_wheel; // owned
    VUITreeSubEditBox *m_box;      // owned
    const wxBitmap *m_boxBackground = nullptr; // the asset manager's
    double m_max;
    double m_min;
    double m_start;
    double m_step;
    bool m_real;
    double m_value;
};

#endif
