// The edit boxes of the tree's rows: each shows the value hints of its
// row's private group as text, in the box's edit style.
#ifndef VASKUI_VUISUBEDITBOXES_H
#define VASKUI_VUISUBEDITBOXES_H

#include <string>

#include "VaskEdit.h"

// Shows the group's value as it comes; a commit goes out as typed.
class VUITreeSubEditBox : public VaskEdit
{
public:
    VUITreeSubEditBox();
    VUITreeSubEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id,
                      bool editable, int style, VaskControlGroup *group, long windowStyle);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

// Shows a fraction 0..1 scaled into m_min..m_max and commits typed numbers
// as fractions of that range.
class ScaleEditBox : public VaskEdit
{
public:
    ScaleEditBox();
    ScaleEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                 int style, VaskControlGroup *group, long windowStyle);

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
    // An empty range has no fraction: it commits 0.
    void DoSendTranslation(std::string &value) override;

    double m_max = 100.0;
    double m_min = 0.0;
};

// Shows a real value as a date or a time of the engine's. There is no way
// back from such a text to a value, so these boxes take no typing.
class DateEditBox : public VaskEdit
{
public:
    DateEditBox();
    DateEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                int style, VaskControlGroup *group, long windowStyle);

    bool Create(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                int style, VaskControlGroup *group, long windowStyle) override;
    void SetEditable(bool editable) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

class TimeEditBox : public VaskEdit
{
public:
    TimeEditBox();
    TimeEditBox(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                int style, VaskControlGroup *group, long windowStyle);

    bool Create(const wxBitmap *background, VaskEditInfo &info, int x, int y, wxWindow *parent, int id, bool editable,
                int style, VaskControlGroup *group, long windowStyle) override;
    void SetEditable(bool editable) override;
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override;
};

#endif
