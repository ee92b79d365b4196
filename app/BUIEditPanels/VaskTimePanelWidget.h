#pragma once
// The tool panel of the planet's clock: a dial and a number field (degrees)
// for the time of day (the planet's rotation) and for the time of year. Its
// changes go to the engine at once; while shown it follows the engine on
// every idle pass.
#include <string>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "BUIPanelLook.h"
#include "VaskControlGroup.h"
#include "VaskWindow.h"

class TimeDragControlGroup;
class TimePanelControlGroup;
class VaskEdit;
class VaskPushButton;
class VaskTimeControl;
class wxDC;

class VaskTimePanelWidget : public VaskWindow, public MessageReceiver
{
public:
    // Control ids.
    enum
    {
        kCloseButton = 101,
        kDayDial = 102,
        kYearDial = 103,
        kYearField = 104,
        kDayField = 105
    };

    // colour2 names the fill; colour1 and colour3 are not used.
    VaskTimePanelWidget(wxWindow *parent, int id, wxString colour1, wxString colour2, wxString colour3,
                        const wxPoint &pos, wxSize size, long style);
    ~VaskTimePanelWidget() override;
    // Leaves the application's group, then destroys the window.
    bool Destroy() override;

    void PostLoad();
    void InitTimeofDay();
    void InitTimeofYear();
    // Dial and field, neither reporting.
    void SetTimeOfDay(float t);
    void SetTimeOfYear(float t);
    float GetTimeOfDay() const;
    float GetTimeOfYear() const;
    void ApplyTimeOfDayChange();
    void ApplyTimeOfYearChange();

    // A committed field: its number of degrees as a fraction of a turn to the
    // dial and the engine. A field that holds no finite number the engine's
    // float can take is refused and shows the engine's value again.
    void DayFieldChanged();
    void YearFieldChanged();
    // A dial's press, drag step and release.
    void DialPressed();
    void DayDialMoved();
    void YearDialMoved();
    void DialReleased();
    // The close button.
    void Close();

    // The idle hint refreshes a shown panel that is not being dragged.
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    void OnDraw(wxDC *dc) override;
    void Draw(wxDC &dc);

    bool IsDragging() const { return m_bDragging; }
    VaskTimeControl *GetDayDial() const { return m_pDayDial; }
    VaskTimeControl *GetYearDial() const { return m_pYearDial; }
    VaskEdit *GetDayField() const { return m_pDayField; }
    VaskEdit *GetYearField() const { return m_pYearField; }
    VaskPushButton *GetCloseButton() const { return m_pCloseButton; }

private:
    // Leaves the application's group if still there.
    void Unregister();
    // t from the field's degrees; false when the number cannot be a time:
    // not finite or beyond a float, as typed or as the field reformatted it.
    static bool FieldTurns(VaskEdit *field, std::string &typed, float &t);
    // Keeps the field's text as typed, before the field reformats it on commit.
    void WatchTyping(VaskEdit *field, std::string &typed);

    wxColour m_fill;
    int m_panelWidth;
    int m_panelHeight;
    VaskPushButton *m_pCloseButton = nullptr;
    TimePanelControlGroup *m_pPanelGroup = nullptr;
    TimeDragControlGroup *m_pDragGroup = nullptr;
    VaskTimeControl *m_pYearDial = nullptr;
    VaskTimeControl *m_pDayDial = nullptr;
    VaskEdit *m_pYearField = nullptr;
    VaskEdit *m_pDayField = nullptr;
    BUIPanelLook m_look; // frame top, frame and the off-screen picture
    std::string m_dayTyped;
    std::string m_yearTyped;
    bool m_bDragging = false;
};
