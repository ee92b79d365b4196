// The row that stands in a tree for a value without a working editor: the
// value's name with the tree's connector and three lines saying which widget
// was asked for, the value type and the error. It offers every value
// interface, keeps what it is given and hands it back; it sends no hints.
#ifndef VASKUI_ERRORCONTROL_H
#define VASKUI_ERRORCONTROL_H

#include <string>

#include <wx/font.h>

#include "ValueSlots.h"
#include "VaskVUIControl.h"

class AssetManager;

class ErrorControl : public VaskVUIControl, public ValueSlots
{
public:
    ErrorControl(int width, int height, AssetManager *assetman, std::string error, std::string name, std::string widget,
                 std::string valType);
    ~ErrorControl() override;

    // Drawn afresh every time; nothing while the row is less than 1 x 1.
    void OnDraw(wxDC *dc) override;
    int GetAllignmentPt() override { return m_nameWidth + 25; }
    int GetMaxWidth() override { return m_width; }
    int GetMaxHeight() override { return m_height; }

    int GetNameWidth() const { return m_nameWidth; }
    int GetNameHeight() const { return m_nameHeight; }

private:
    void SetNameSizes();

    int m_nameWidth = 0;
    int m_nameHeight = 0;
    int m_width;
    int m_height;
    std::string m_name;
    std::string m_errorText;
    AssetManager *m_assetman; // not owned
    wxFont m_nameFont;
    std::string m_widgetText;
    std::string m_valTypeText;
};

#endif
