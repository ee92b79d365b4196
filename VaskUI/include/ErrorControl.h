// The row that stands in a tree for a value without a working editor: the
// value's name with the tree's connector and three lines saying which widget
// was asked for, the value type and the error. It offers every value
// interface, keeps what it is given and hands it back; it sends no hints.
#ifndef VASKUI_ERRORCONTROL_H
#define VASKUI_ERRORCONTROL_H

#include <string>

#include <wx/font.h>

#include "ValInterface.h"
#include "VaskVUIControl.h"

class AssetManager;

class ErrorControl : public VaskVUIControl,
                     public IntVal,
                     public RealVal,
                     public Vec2dVal,
                     public Vec3dVal,
                     public Vec4dVal,
                     public QuaternionVal,
                     public ColorVal,
                     public ColorAVal,
                     public VaskStringVal
{
public:
    ErrorControl(int width, int height, AssetManager *assetman, std::string error, std::string name,
                 std::string widget, std::string valType);
    ~ErrorControl() override;

    // Drawn afresh every time; nothing while the row is less than 1 x 1.
    void OnDraw(wxDC *dc) override;
    int GetAllignmentPt() override { return m_nameWidth + 25; }
    int GetMaxWidth() override { return m_width; }
    int GetMaxHeight() override { return m_height; }

    // Each type has its own slot; nothing is shown or sent.
    void GetValue(int &value) override { value = m_int; }
    void SetValue(int value) override { m_int = value; }
    void GetValue(double &value) override { value = m_real; }
    void SetValue(double value) override { m_real = value; }
    void GetValue(Vec2d &value) override { value = m_vec2; }
    void SetValue(Vec2d value) override { m_vec2 = value; }
    void GetValue(Vec3d &value) override { value = m_vec3; }
    void SetValue(Vec3d value) override { m_vec3 = value; }
    void GetValue(Vec4d &value) override { value = m_vec4; }
    void SetValue(Vec4d value) override { m_vec4 = value; }
    void GetValue(Quaternion &value) override { value = m_quaternion; }
    void SetValue(Quaternion value) override { m_quaternion = value; }
    void GetValue(Color &value) override { value = m_colour; }
    void SetValue(Color value) override { m_colour = value; }
    void GetValue(ColorA &value) override { value = m_colourA; }
    void SetValue(ColorA value) override { m_colourA = value; }
    void GetValue(std::string &value) override { value = m_string; }
    void SetValue(std::string value) override { m_string = std::move(value); }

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
    int m_int = 0;
    double m_real = 0.0;
    // Every slot starts at zero.
    Vec2d m_vec2{0.0, 0.0};
    Vec3d m_vec3{0.0, 0.0, 0.0};
    Vec4d m_vec4{0.0, 0.0, 0.0, 0.0};
    Quaternion m_quaternion{0.0, 0.0, 0.0, 0.0};
    Color m_colour{0.0, 0.0, 0.0};
    ColorA m_colourA{0.0, 0.0, 0.0, 0.0};
    std::string m_string;
};

#endif
