/*
 * Keeps a rectangle's position and size and paints it as a filled polygon in immediate-mode
 * OpenGL. Draw stores the position, settles the edges, resets the GL state and then calls OnDraw,
 * so a GL context has to be current.
 */
#include "VaskGLWindow.h"

#include <algorithm>

#include <GL/gl.h>

VaskGLWindow::~VaskGLWindow() = default;

void VaskGLWindow::Draw(int x, int y)
{
    m_x = x;
    m_y = y;
    CalcBounds();
    Paint();
}

void VaskGLWindow::GetLastPosition(int &x, int &y) const
{
    x = m_x;
    y = m_y;
}

void VaskGLWindow::SetSize(int w, int h)
{
    m_width = std::max(w, m_minWidth);
    m_height = std::max(h, m_minHeight);
}

void VaskGLWindow::GetSize(int &w, int &h) const
{
    w = m_width;
    h = m_height;
}

void VaskGLWindow::SetMinSize(int &w, int &h)
{
    // A new minimum takes effect at the next SetSize; the present size stays.
    m_minWidth = w;
    m_minHeight = h;
}

void VaskGLWindow::GetMinSize(int &w, int &h) const
{
    w = m_minWidth;
    h = m_minHeight;
}

void VaskGLWindow::CalcBounds()
{
    // Edges are inclusive: x 10 and width 5 give right 14. Width 0 would give 9, is raised to 10,
    // and the width becomes 1.
    m_right = std::max(m_x + m_width - 1, m_x);
    m_width = m_right - m_x + 1;
    m_bottom = std::max(m_y + m_height - 1, m_y);
    m_height = m_bottom - m_y + 1;
}

void VaskGLWindow::Paint()
{
    PrepareContext();
    OnDraw();
}

void VaskGLWindow::OnDraw()
{
    const int right = m_x + m_width - 1;
    const int bottom = m_y + m_height - 1;
    glBegin(GL_POLYGON);
    glVertex3i(m_x, m_y, 0);
    glVertex3i(right, m_y, 0);
    glVertex3i(right, bottom, 0);
    glVertex3i(m_x, bottom, 0);
    glEnd();
}

void VaskGLWindow::PrepareContext()
{
    // Nothing restores these states afterwards.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    // The identity goes into the model-view, whichever matrix the caller left
    // current: loaded into the projection it would throw the caller's away.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
