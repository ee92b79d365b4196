// A tree row for an integer or real number within a minimum and a maximum:
// a widget (a slider, a thumb wheel) under an edit box, both in the row's own
// group. The row holds the value; the widget and the box pass it on in their
// own terms (the value itself, or a fraction of the span), which the derived
// row translates.
#ifndef VASKUI_VUITREENUMBERROW_H
#define VASKUI_VUITREENUMBERROW_H

#include <string>

#include <wx/bitmap.h>

#include "VUITreeControlBase.h"
#include "ValInterface.h"

class VUITreeNumberRow : public VUITreeControlBase, public IntVal, public RealVal
{
public:
    // A value hint of the widget or the box becomes the row's value, then a
    // node hint on the row's group.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;

    // The value plus 0.5, truncated; beyond the int range its end.
    void GetValue(int &value) override;
    void SetValue(int value) override;
    void GetValue(double &value) override;
    void SetValue(double value) override;

    // Shows v without a report (sent as the row's own, so the row itself
    // stays silent), unclamped; the last two arguments are not used.
    void SetVal(double v, bool notify, int index);
    double GetVal() const { return m_value; }

protected:
    VUITreeNumberRow(AssetManager *assetman, std::string name, bool functionable, double Max, double Min, double Start,
                     bool real);
    // Stops the program unless Min <= Start <= Max, the failure naming the
    // row's constructor (its __PRETTY_FUNCTION__) and the broken condition.
    static void CheckLimits(const char *row, double Max, double Min, double Start);

    // What the widget and the box are sent for the value v, and the value of
    // what they send.
    virtual double ToChildren(double v) const = 0;
    virtual double FromChildren(double sent) const = 0;

    const wxBitmap *m_boxBackground = nullptr; // the asset manager's
    double m_max;
    double m_min;
    double m_start;
    bool m_real;
    double m_value;
};

#endif
