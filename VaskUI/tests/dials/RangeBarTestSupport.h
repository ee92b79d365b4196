// A range bar that logs its three hooks and its repaint requests in one
// order, for the tests of both twins.
#ifndef VASKUI_RANGE_BAR_TEST_SUPPORT_H
#define VASKUI_RANGE_BAR_TEST_SUPPORT_H

#include "ValueWidgetTestSupport.h"

template <class Base>
class HookLogOf : public Base
{
public:
    using Base::Base;

    void OnSliderChange() override { hooks.push_back("Slider"); }
    void OnZoomChange() override { hooks.push_back("Zoom"); }
    void OnAnyChange() override { hooks.push_back("Any"); }
    void Refresh(bool erase = true, const wxRect *rect = nullptr) override
    {
        hooks.push_back("Refresh");
        Base::Refresh(erase, rect);
    }

    Log hooks;
};

#endif
