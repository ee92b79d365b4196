// Helpers of the value-row tests: a shown frame, a group recording the node
// hints a row sends, and a user's typing into a row's edit box through the
// box's own key and focus handlers.
#ifndef VASKUI_VUIVALUEROW_TEST_SUPPORT_H
#define VASKUI_VUIVALUEROW_TEST_SUPPORT_H

#include "VUITreeTestSupport.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "VUITextConversions.h"
#include "VaskEdit.h"

class ValueRowTest : public ::testing::Test
{
protected:
    // The node hints heard, by type, in order.
    std::vector<const std::type_info *> NodeHints() const
    {
        std::vector<const std::type_info *> out;
        for (const HintRecord &r : group.hints)
            if (r.type == &typeid(NodeChangingHint) || r.type == &typeid(NodeChangedHint))
                out.push_back(r.type);
        return out;
    }
    static std::vector<const std::type_info *> Changing(size_t n)
    {
        return std::vector<const std::type_info *>(n, &typeid(NodeChangingHint));
    }
    static const std::type_info *Changed() { return &typeid(NodeChangedHint); }

    static void Focus(wxWindow *w, bool gained)
    {
        wxFocusEvent e(gained ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, w->GetId());
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
    }
    // A key as wx delivers it: the key-down, and the character when nothing
    // claimed the key-down.
    static void Key(wxWindow *w, int code, int character, bool control = false)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.SetEventObject(w);
        down.m_keyCode = code;
        down.m_controlDown = control;
        if (w->ProcessWindowEvent(down))
            return;
        wxKeyEvent ch(wxEVT_CHAR);
        ch.SetEventObject(w);
        ch.m_keyCode = character;
        ch.m_uniChar = character;
        ch.m_controlDown = control;
        w->ProcessWindowEvent(ch);
    }
    // Focus, select all, type the text, Enter, then leave the box.
    static void TypeAndCommit(VaskEdit *box, const std::string &text)
    {
        Focus(box, true);
        Key(box, 'A', 1, true);
        for (char c : text)
        {
            // wx makes characters of the key-downs nothing claims.
            wxKeyEvent ch(wxEVT_CHAR);
            ch.SetEventObject(box);
            ch.m_keyCode = c;
            ch.m_uniChar = c;
            box->ProcessWindowEvent(ch);
        }
        Key(box, WXK_RETURN, WXK_RETURN);
        Focus(box, false);
    }
    static std::string Shown(VaskEdit *box) { return GetText(box); }

    TreeFrame frame;
    HintRecorder group;
};

#endif
