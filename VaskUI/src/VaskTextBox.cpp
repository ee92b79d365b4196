/*
 * Tests points against the text area, edges included, and makes a back buffer of at least 1 x 1.
 */
#include "VaskTextBox.h"

#include <algorithm>

bool VaskTextBox::InTextRect(int x, int y) const
{
    return textLeft <= x && x <= textLeft + textWidth && textTop <= y && y <= textTop + textHeight;
}

void VaskTextBox::MakeBuffer(int w, int h)
{
    backBuffer = wxBitmap(std::max(w, 1), std::max(h, 1));
}
