// A tree row for an integer or real number: a thumb wheel dragged to change
// the value within limits, under an edit box that shows it and takes a typed
// one. Drags report NodeChangingHint, releases and commits NodeChangedHint.
#ifndef VASKUI_VUITREETHUMBWHEEL_H
#define VASKUI_VUITREETHUMBWHEEL_H

#include <string>

#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITreeNumberRow.h"

class VUITreeThumbWheel : public VUITreeNumberRow
{
public:
    VUITreeThumbWheel(AssetManager *assetman, std::string name, bool functionable, double Max, double Min, double Start,
                      double step, bool real);
    ~VUITreeThumbWheel() override;

    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;

    // New limits and value for the wheel and the box alone: the row's own
    // limits and value stay, and nothing is reported.
    void ResetVals(double min, double max, double start);

    double GetMax() const { return m_max; }
    double GetMin() const { return m_min; }
    double GetStart() const { return m_start; }
    VUITreeSubThumbWheel *GetWheel() const { return m_wheel; }
    VUITreeSubEditBox *GetBox() const { return m_box; }

private:
    // The wheel and the box take the value itself.
    double ToChildren(double v) const override { return v; }
    double FromChildren(double sent) const override { return sent; }

    VUITreeSubThumbWheel *m_wheel; // owned
    VUITreeSubEditBox *m_box;      // owned
    double m_step;
};

#endif
