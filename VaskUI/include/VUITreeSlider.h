// A tree row for an integer or real number within a fixed minimum and
// maximum: a slider over the span, under an edit box. Between the slider, the
// box and the row every value travels as a fraction of the span.
#ifndef VASKUI_VUITREESLIDER_H
#define VASKUI_VUITREESLIDER_H

#include <string>

#include "VUISubControls.h"
#include "VUISubEditBoxes.h"
#include "VUITreeControlBase.h"
#include "ValInterface.h"

class VUITreeSlider : public VUITreeControlBase, public IntVal, public RealVal
{
public:
    VUITreeSlider(AssetManager *assetman, std::string name, bool functionable, double Max, double Min, double Start,
                  bool real);
    ~VUITreeSlider() override;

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

    // Shows v without a report, unclamped; the last two arguments are not used.
    void SetVal(double v, bool notify, int index);
    double GetVal() const { return m_value; }

    VUITreeSubSlider *GetSlider() const { return m_slider; }
    ScaleEditBox *GetBox() const { return m_box; }

private:
    VUITreeSubSlider *m_slider; // owned
    ScaleEditBox *m_box;        // owned
    const wxBitmap *m_boxBackground = nullptr; // the asset manager's
    double m_max;
    double m_min;
    double m_start;
    double m_range;
    bool m_real;
    double m_value;
};

#endif
