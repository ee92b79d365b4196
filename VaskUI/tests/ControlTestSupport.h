// Helpers of the control tests, on top of ToolkitTestSupport.h: a group and a
// receiver that record every call, controls that record their hooks and
// broadcasts, solid-colour skins built in code, synthesised mouse events,
// drawing a control into a bitmap, and the clipboard as other programs use it.
#ifndef VASKUI_CONTROL_TEST_SUPPORT_H
#define VASKUI_CONTROL_TEST_SUPPORT_H

#include "ToolkitTestSupport.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/event.h>

#include "VaskControl.h"
#include "VaskControlGroup.h"
#include "VaskControlHint.h"
#include "VaskImageCache.h"
#include "VirtualButton.h"

// One line per call, shared by everything a test wants to see in one order:
// "<name> <what> <id>".
using CallLog = std::vector<std::string>;

inline void LogCall(CallLog *log, const std::string &name, const std::string &what, unsigned int id)
{
    if (log != nullptr)
        log->push_back(name + " " + what + " " + std::to_string(id));
}

struct GroupCall
{
    std::string what; // "Update", "ControlSelected", ...
    unsigned int id;
    const void *sender;
    const std::type_info *hintType; // null without a hint
};

inline const std::type_info *HintType(const VaskControlHint *hint)
{
    return hint ? &typeid(*hint) : nullptr;
}

// Records each callback and Update in order, then does what Base does.
template <class Base>
class RecordingGroupOf : public Base
{
public:
    explicit RecordingGroupOf(std::string name = "group", CallLog *log = nullptr) : name_(std::move(name)), log_(log) {}

    void Update(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        Record("Update", id, sender, hint);
        Base::Update(id, sender, hint);
    }
    void ControlSelected(unsigned int id, VaskControl *c) override { Record("ControlSelected", id, c); }
    void ControlUnSelected(unsigned int id, VaskControl *c) override { Record("ControlUnSelected", id, c); }
    void ControlDoubleClick(unsigned int id, VaskControl *c) override { Record("ControlDoubleClick", id, c); }
    void ControlSelected(unsigned int id, VirtualControl *c) override { Record("ControlSelected", id, c); }
    void ControlUnSelected(unsigned int id, VirtualControl *c) override { Record("ControlUnSelected", id, c); }
    void ControlDoubleClick(unsigned int id, VirtualControl *c) override { Record("ControlDoubleClick", id, c); }

    // The calls named `what`, in order.
    std::vector<GroupCall> Calls(const std::string &what) const
    {
        std::vector<GroupCall> out;
        for (const GroupCall &c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }

    std::vector<GroupCall> calls;

protected:
    void Record(const std::string &what, unsigned int id, const void *sender, const VaskControlHint *hint = nullptr)
    {
        calls.push_back(GroupCall{what, id, sender, HintType(hint)});
        LogCall(log_, name_, what, id);
    }

    std::string name_;
    CallLog *log_;
};

class RecordingGroup : public RecordingGroupOf<VaskControlGroupValue>
{
public:
    using RecordingGroupOf<VaskControlGroupValue>::RecordingGroupOf;

    void ControlDrag(unsigned int id, VaskControl *c) override { Record("ControlDrag", id, c); }
    void ControlShapeChanged(unsigned int id, VaskControl *c) override { Record("ControlShapeChanged", id, c); }
};

using RecordingRadioSet = RecordingGroupOf<VaskControlGroup1ofN>;

class RecordingReceiver : public MessageReceiver
{
public:
    explicit RecordingReceiver(std::string name = "receiver", CallLog *log = nullptr)
        : name_(std::move(name)), log_(log)
    {}
    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        calls.push_back(GroupCall{"OnUpdate", id, sender, HintType(hint)});
        LogCall(log_, name_, "OnUpdate", id);
    }

    std::vector<GroupCall> calls;

private:
    std::string name_;
    CallLog *log_;
};

// A control (Base: VaskControl or one of its subclasses) that records its
// broadcasts and mouse hooks, then does what Base does.
template <class Base>
class RecordingControlOf : public Base
{
public:
    using Base::Base;

    void OnUpdate(unsigned int id, VaskControl *sender, VaskControlHint *hint) override
    {
        updates.push_back(GroupCall{"OnUpdate", id, sender, HintType(hint)});
        LogCall(log, name, "OnUpdate", id);
        Base::OnUpdate(id, sender, hint);
    }
    void OnMouseOver() override
    {
        Hook("OnMouseOver");
        Base::OnMouseOver();
    }
    void OnMouseDownLeft() override
    {
        Hook("OnMouseDownLeft");
        Base::OnMouseDownLeft();
    }
    void OnMouseDownRight() override
    {
        Hook("OnMouseDownRight");
        Base::OnMouseDownRight();
    }
    void OnMouseButton() override
    {
        Hook(this->GetMouseDown() ? "OnMouseButton down" : "OnMouseButton up");
        Base::OnMouseButton();
    }
    void OnMouseEntering() override
    {
        Hook("OnMouseEntering");
        Base::OnMouseEntering();
    }
    void OnMouseLeaving() override
    {
        Hook("OnMouseLeaving");
        Base::OnMouseLeaving();
    }
    void OnMouseMove(int x, int y) override
    {
        Hook("OnMouseMove " + std::to_string(x) + "," + std::to_string(y));
        Base::OnMouseMove(x, y);
    }
    void OnEnable(bool enable) override
    {
        Hook(enable ? "OnEnable on" : "OnEnable off");
        Base::OnEnable(enable);
    }
    void RecalcState() override
    {
        ++recalcs;
        Base::RecalcState();
    }
    // Every repaint request of the control passes here.
    void Refresh(bool erase = true, const wxRect *rect = nullptr) override
    {
        ++refreshes;
        Base::Refresh(erase, rect);
    }

    std::vector<GroupCall> updates;
    std::vector<std::string> hooks;
    int recalcs = 0;
    int refreshes = 0;
    std::string name = "control";
    CallLog *log = nullptr;

private:
    void Hook(const std::string &what) { hooks.push_back(what); }
};

using RecordingControl = RecordingControlOf<VaskControl>;

// A windowless listener that records its broadcasts.
class RecordingVirtualControl : public VirtualButton
{
public:
    void OnUpdate(unsigned int id, void *sender, VaskControlHint *hint) override
    {
        updates.push_back(GroupCall{"OnUpdate", id, sender, HintType(hint)});
        LogCall(log, name, "OnUpdate", id);
    }

    std::vector<GroupCall> updates;
    std::string name = "virtual";
    CallLog *log = nullptr;
};

// A colour of its own for each skin slot, exact at 24 bits.
inline wxColour SlotColour(int slot)
{
    return wxColour(static_cast<unsigned char>(20 + slot * 23), static_cast<unsigned char>(230 - slot * 19),
                    static_cast<unsigned char>((slot * 71 + 40) & 255));
}

// A skin whose given slots hold owned solid images of SlotColour(slot).
inline std::unique_ptr<VaskwxBitmapCache> SolidSkin(std::initializer_list<int> slots, int w = 16, int h = 16)
{
    auto skin = std::make_unique<VaskwxBitmapCache>();
    for (int slot : slots)
    {
        wxImage image(w, h);
        const wxColour c = SlotColour(slot);
        image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
        skin->AssignImageOwn(static_cast<VASKIMAGETYPE>(slot), new wxBitmap(image));
    }
    return skin;
}

// A key-down as wx 3.2 GTK sends it, the character wx makes of a key-down no
// handler took, then the key-up; answers whether the key-down was taken.
inline bool TypeKey(wxWindow *w, int keyCode, int charCode, bool ctrl = false, bool shift = false)
{
    auto make = [&](wxEventType type, int code) {
        wxKeyEvent e(type);
        e.SetEventObject(w);
        e.m_keyCode = code;
        e.m_uniChar = code;
        e.m_controlDown = ctrl;
        e.m_shiftDown = shift;
        return e;
    };
    wxKeyEvent down = make(wxEVT_KEY_DOWN, keyCode);
    const bool taken = w->ProcessWindowEvent(down);
    if (!taken && charCode != 0)
    {
        wxKeyEvent ch = make(wxEVT_CHAR, charCode);
        w->ProcessWindowEvent(ch);
    }
    wxKeyEvent up = make(wxEVT_KEY_UP, keyCode);
    w->ProcessWindowEvent(up);
    return taken;
}

// Focus arriving at (or leaving) the window, through its handlers.
inline void SendFocus(wxWindow *w, bool gained)
{
    wxFocusEvent e(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}

// Sends a synthesised mouse event of `type` at (x, y) through the window's handlers.
inline bool SendMouse(wxWindow *window, wxEventType type, int x, int y, bool alt = false, bool shift = false)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_altDown = alt;
    event.m_shiftDown = shift;
    return window->ProcessWindowEvent(event);
}

// Whether the window was the GUI library's capture (the top of its capture
// stack, where a refused grab leaves it too) when it was hidden or destroyed.
// What it saw outlives it: the window may go after the watch.
class CaptureWatch
{
public:
    explicit CaptureWatch(wxWindow *window) : seen_(std::make_shared<Seen>())
    {
        auto seen = seen_;
        window->Bind(wxEVT_SHOW, [seen, window](wxShowEvent &e) {
            if (e.GetEventObject() == window && !e.IsShown())
            {
                ++seen->hides;
                seen->heldAtHide = seen->heldAtHide || wxWindow::GetCapture() == window;
            }
            e.Skip();
        });
        window->Bind(wxEVT_DESTROY, [seen, window](wxWindowDestroyEvent &e) {
            if (e.GetEventObject() == window)
            {
                seen->destroyed = true;
                seen->heldAtDestroy = wxWindow::GetCapture() == window;
            }
            e.Skip();
        });
    }
    int Hides() const { return seen_->hides; }
    bool HeldAtHide() const { return seen_->heldAtHide; }
    bool Destroyed() const { return seen_->destroyed; }
    bool HeldAtDestroy() const { return seen_->heldAtDestroy; }

private:
    struct Seen
    {
        int hides = 0;
        bool heldAtHide = false, heldAtDestroy = false, destroyed = false;
    };
    std::shared_ptr<Seen> seen_;
};

// What the window's OnDraw puts into a w x h bitmap first filled with `fill`.
inline wxBitmap DrawnBitmap(VaskWindow &window, int w, int h, const wxColour &fill = *wxBLACK)
{
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(fill));
        dc.Clear();
        window.OnDraw(&dc);
    }
    return bitmap;
}

// The clipboard's text as a program pasting it reads it: "(closed)" when the
// clipboard will not open, "(none)" when it holds no text.
inline std::string ClipboardText()
{
    std::string out = "(closed)";
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        out = wxTheClipboard->GetData(data) ? std::string(data.GetText().utf8_str()) : "(none)";
        wxTheClipboard->Close();
    }
    return out;
}

// Puts s on the clipboard as text, as a program copying it would.
inline void SetClipboard(const std::string &s)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(s.c_str())));
    wxTheClipboard->Close();
}

#endif
