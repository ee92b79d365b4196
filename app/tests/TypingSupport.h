#pragma once
// Typing into a window of a test through its handlers, as wx 3.2 GTK
// delivers a key stroke.
#include <string>

#include <wx/event.h>
#include <wx/window.h>

// Key-down, the character wx makes of a key-down no handler took, key-up.
inline void PressKey(wxWindow *w, int keyCode, int charCode)
{
    auto send = [w](wxEventType type, int code) {
        wxKeyEvent e(type);
        e.SetEventObject(w);
        e.m_keyCode = code;
        e.m_uniChar = code;
        return w->ProcessWindowEvent(e);
    };
    if (!send(wxEVT_KEY_DOWN, keyCode) && charCode != 0)
        send(wxEVT_CHAR, charCode);
    send(wxEVT_KEY_UP, keyCode);
}

// The text typed key by key where the window's caret stands.
inline void TypeText(wxWindow *w, const std::string &s)
{
    for (char c : s)
        PressKey(w, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, c);
}
