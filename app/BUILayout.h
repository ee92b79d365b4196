#pragma once
// The main window's geometry, shared by the frame, the panel band and the
// tool panels: the window is stacked from the top as title strip, planet
// view, status row and panel band, so every position below follows from these.
#include <wx/gdicmn.h>

inline const wxSize GLWindowSize(1024, 466);
inline const wxSize TitleSize(1024, 16);
inline const wxSize ButtonFrameSize(545, 42);
inline const wxSize BUIInterfaceFrameSize(1024, 260);
inline const wxSize BlenderSize(314, BUIInterfaceFrameSize.y);
inline const wxSize EditFrameSize(689, BUIInterfaceFrameSize.y);
// The four rows stacked: 16 + 466 + 42 + 260 = 784 high, so the band ends
// at the window's bottom edge.
inline const wxSize TotalSize(1024, TitleSize.y + GLWindowSize.y + ButtonFrameSize.y + BUIInterfaceFrameSize.y);
inline const wxSize ButtonSize(67, 30);
// The panel container sits at the band's right end.
inline const wxPoint EditFramePos(1024 - 689, 0);

// The first panel-selector button, and the step between selector buttons.
inline const wxPoint ButtonStart(103, 12);
inline const int ButtonWidth = 67;
// Each tool panel's close button lies one ButtonWidth right of this point.
inline const wxPoint CloseBtnStart(245, 3);
