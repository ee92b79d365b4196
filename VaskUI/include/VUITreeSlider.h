// A tree row for an integer or real number within a fixed minimum and
// maximum: a slider over the span, under an edit box. Between the slider, the
// box and the row every value travels as a fraction of the span.
#ifndef VASKUI_VUITREESLIDER_H
#define VASKUI_VUITREESLIDER_H

#include <string>

#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITreeNumberRow.h"

class VUITreeSlider : public VUITreeNumberRow
{
public:
    VUITreeSlider(AssetManager *assetman, std::string name, bool functionable, double Max, double Min, double Start,
                  bool real);
    ~VUITreeSlider() override;

    using VUITreeControlBase::Create;
    bool Create(wxWindow *parent, int id, VaskControlGroup *group, long style) override;
    int GetMaxWidth() override;

    VUITreeSubSlider *GetSlider() const { return m_slider; }
    ScaleEditBox *GetBox() const { return m_box; }

private:
    double ToChildren(double v) const override;
    double FromChildren(double sent) const override;

    VUITreeSubSlider *m_slider; // owned
    ScaleEditBox *m_box;        // owned
    double m_range;
};

#endif
