// Draws the planet in an OpenGL window and turns mouse and keys into navigation, view rotation and
// crop-rectangle drags. A paint does the one-time set-up if it is still due, then Redraw steps the
// navigation unless frozen, draws sky, satellites and preview objects in that order, adds the 2D
// overlays, swaps, and notes in m_bMoreFrames whether another frame is wanted. The held-button
// flags kept by the mouse handler steer both the drags and that decision. GL work needs this
// canvas's context current, so it depends on MakeCurrent having succeeded.
#define APP_SOURCE "app/VaskGLCanvas"
#include "VaskGLCanvas.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <random>
#include <vector>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "AppAssert.h"
#include "AssetManager.h"
#include "Atmosphere.h"
#include "Bitmap.h"
#include "Camera.h"
#include "Core.h"
#include "Light.h"
#include "PreviewObject.h"
#include "RenderImageWindow.h"
#include "Satellite.h"
#include "VaskApp.h"
#include "VaskAsset.h"
#include "VaskCameraNavigation.h"
#include "VaskWindowKeyEvent.h"
#include "dprintf.h"
#include "glErrors.h"
#include "preview/TextureEngine.h"
#include "wxc.h"

namespace {

// The sky is sampled by 16 x 16 rays, 768 bytes in all. The divisor 15.0 in DrawSky is this number
// less one and has to change with it.
const int kSkySide = 16;
const int kSkyBytes = kSkySide * kSkySide * 3;

wxGLAttributes CanvasAttributes()
{
    // No multisampling: pixels read back are exactly what was drawn.
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

// Sky colours saturate to 0..1 (NaN as 0) before they become bytes, so a
// bright sky stays bright instead of wrapping round to dark.
unsigned char SkyByte(double c)
{
    // Written as a negation because a comparison with NaN is false, which sends NaN here together
    // with zero and negative values.
    if (!(c > 0.0))
        return 0;
    if (c >= 1.0)
        return 255;
    // Truncated, not rounded: 0.5 becomes 127.
    return static_cast<unsigned char>(std::trunc(c * 255.0));
}

double Sign(int d)
{
    return d > 0 ? 1.0 : d < 0 ? -1.0 : 0.0;
}

// Offsets of a flight drag: 5 pixels without effect, the rest beyond them.
int DeadZone(int d)
{
    if (std::abs(d) < 5)
        return 0;
    // Taking the 5 off avoids a jump at the edge of the zone: an offset of 5 gives 0, 8 gives 3
    // and -8 gives -3.
    return d > 0 ? d - 5 : d + 5;
}

bool IsPlusKey(const wxKeyEvent &e)
{
    const int k = e.GetKeyCode();
    // Key events name the key and not the character typed, so a plus on the "=" key shows only
    // through the shift state.
    return k == '+' || (k == '=' && e.ShiftDown()) || k == WXK_NUMPAD_ADD;
}

bool IsMinusKey(const wxKeyEvent &e)
{
    const int k = e.GetKeyCode();
    return k == '-' || k == WXK_NUMPAD_SUBTRACT;
}

void SetMaterial()
{
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glShadeModel(GL_SMOOTH);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialf(GL_FRONT, GL_SHININESS, 100.0f);
    glEnable(GL_LIGHTING);
    glDisable(GL_DITHER);
}

// Compared exactly: Redraw asks whether a step changed the camera at all, and a tolerance would
// let a very slow drift stop the frames.
struct Pose
{
    Vec3d position, direction, up;
    bool operator==(const Pose &o) const { return position == o.position && direction == o.direction && up == o.up; }
};

Pose PoseOf(const Camera *camera, FunContext *ctx)
{
    if (!camera)
        return Pose();
    return Pose{camera->GetPosition(ctx), camera->GetDirection(ctx), camera->GetUpVector(ctx)};
}

uint64_t TexturesBuilt(Core *core)
{
    TextureEngine *engine = core ? core->GetTextureEngine() : nullptr;
    // Without a core or an engine both readings in Redraw are 0, so textures ask for no further
    // frame.
    return engine ? engine->BuiltCount() : 0;
}

} // namespace

VaskGLCanvas::VaskGLCanvas(wxWindow *parent, int id, const wxPoint &pos, const wxSize &size, long style,
                           const wxString &name)
    : wxGLCanvas(parent, CanvasAttributes(), id, pos, size, style, name)
{
    Core *pCore = globalCore;
    // The core has to exist before a canvas is made.
    AppAssert(pCore);
    if (Camera *camera = pCore->camera)
    {
        camera->SetAspect(double(size.GetWidth()) / double(size.GetHeight()), &pCore->defaultContext);
        camera->imageWidth = size.GetWidth();
        camera->imageHeight = size.GetHeight();
    }
    try
    {
        m_pNavigation = new VaskCameraNavigation();
    }
    catch (const std::exception &error)
    {
        // The view still draws; keys and mouse navigation do nothing.
        dprintf("VaskGLCanvas: %s\n", error.what());
        m_pNavigation = nullptr;
    }
    m_cropWindow.PlaceIn(size.GetWidth(), size.GetHeight());
    // The context is created here but first made current by a paint, once the window is on screen.
    // GL calls therefore belong in OneTimeDisplayInit and not in this constructor.
    m_context = new wxGLContext(this);

    Bind(wxEVT_SIZE, &VaskGLCanvas::OnSize, this);
    Bind(wxEVT_PAINT, &VaskGLCanvas::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &VaskGLCanvas::OnEraseBackground, this);
    // Motion is not among them: the main window's idle pass sends it.
    Bind(wxEVT_LEFT_DOWN, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_LEFT_UP, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_RIGHT_DOWN, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_RIGHT_UP, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_ENTER_WINDOW, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_LEAVE_WINDOW, &VaskGLCanvas::OnMouseHdlr, this);
    Bind(wxEVT_KEY_DOWN, &VaskGLCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &VaskGLCanvas::OnKeyUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &VaskGLCanvas::OnCaptureLost, this);
}

VaskGLCanvas::~VaskGLCanvas()
{
    // Its own destruction is no other program's.
    m_destroyWatch.Stop();
    // wx keeps a window destroyed with the capture on its capture stack.
    DropCapture();
    // Decides how the textures go: with the context current they are deleted, otherwise their
    // owners only forget the names, since GL calls would then reach no context or a foreign one.
    const bool current = MakeCurrent();
    if (current)
        CheckGL("VaskGLCanvas destructor", __FILE__, __LINE__);
    // The pixel buffer and the sky texture are created together, so the pointer also tells whether
    // there is a texture to delete.
    if (m_pSkyPixels)
    {
        if (current)
            glDeleteTextures(1, &m_skyTexture);
        delete[] m_pSkyPixels;
        m_pSkyPixels = nullptr;
    }
    delete m_pNavigation;
    m_pNavigation = nullptr;
    if (current)
    {
        CheckGL("VaskGLCanvas destructor", __FILE__, __LINE__);
        m_recordImage.Clear();
        m_cropWindow.ReleaseTextures();
    }
    else
    {
        // No context to delete them in: they go with the context.
        m_recordImage = CGLImage();
        m_cropWindow.ForgetTextures();
    }
    // Last, because the texture releases above still need the context.
    delete m_context;
    m_context = nullptr;
}

bool VaskGLCanvas::MakeCurrent()
{
    // The order matters: SetCurrent is tried only with a context and a window that is on screen. A
    // false answer means that no GL call may follow.
    return m_context && IsShownOnScreen() && SetCurrent(*m_context);
}

// ---- operations of the main window and the application

void VaskGLCanvas::SetPaused(bool paused)
{
    // Redraw stops stepping and the navigation clock pauses together, so the frozen stretch is not
    // taken for one long step after the thaw.
    m_bFrozen = paused;
    if (m_pNavigation)
        m_pNavigation->Pause(paused);
}

void VaskGLCanvas::SetNavMode(NAVIGATION_MODEL model)
{
    if (m_pNavigation)
        m_pNavigation->SetNavModel(model);
}

void VaskGLCanvas::SetHeight(Core *core, double height, bool flag)
{
    if (m_pNavigation)
        m_pNavigation->SetHeight(core, height, flag);
}

void VaskGLCanvas::HaltCamera()
{
    if (m_pNavigation)
        m_pNavigation->Freeze();
}

void VaskGLCanvas::Recover()
{
    if (!m_pNavigation)
        return;
    // Held keys are dropped first; a record left behind would go on driving the camera from its
    // new place.
    m_pNavigation->Freeze();
    m_pNavigation->SetHeight(globalCore, 10000.0, true);
}

void VaskGLCanvas::DumpStatus()
{
    Camera *camera = globalCore ? globalCore->camera : nullptr;
    if (camera)
    {
        const Vec3d p = camera->GetPosition(), d = camera->GetDirection(), u = camera->GetUpVector();
        dprintf("Camera position %g %g %g\n", p.x, p.y, p.z);
        dprintf("Camera direction %g %g %g up %g %g %g\n", d.x, d.y, d.z, u.x, u.y, u.z);
        dprintf("Clipping near %g far %g, image %d x %d\n", camera->nearClip, camera->farClip, camera->imageWidth,
                camera->imageHeight);
    }
    if (m_pNavigation)
        dprintf("Navigation model %d, mouse control %d\n", int(m_pNavigation->GetNavModel()),
                int(m_pNavigation->GetMouseControlDown()));
    dprintf("Frozen %d, recording %d, crop shown %d\n", int(m_bFrozen), int(m_bRecording), int(m_bCropVisible));
}

// ---- events

void VaskGLCanvas::OnPaint(wxPaintEvent &)
{
    // wx requires a paint DC in each paint handler, even when nothing is drawn through it.
    wxPaintDC dc(this);
    if (m_bFirstPaint)
        OneTimeDisplayInit();
    // If the set-up could not run, m_bFirstPaint is still set and nothing is drawn until a later
    // paint succeeds.
    if (m_context && MakeCurrent() && globalCore && globalCore->drawReady)
        Redraw();
    // A finished still stays on screen until it is saved or closed; it has
    // no window of its own, so the swap above covered it: draw it again now.
    for (wxWindow *child : GetChildren())
    {
        auto *still = dynamic_cast<RenderImageWindow *>(child);
        if (still && still->IsShown() && !still->m_bRendering)
        {
            wxClientDC over(still);
            still->Draw(over);
        }
    }
}

void VaskGLCanvas::OnSize(wxSizeEvent &event)
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    if (m_context)
    {
        if (MakeCurrent())
            glViewport(0, 0, w, h);
        // Kept up even when the context cannot be made current: RedrawNodes takes its viewport
        // from the camera's image size, not from the window.
        if (Camera *camera = globalCore ? globalCore->camera : nullptr)
        {
            camera->SetAspect(double(w) / double(h), &globalCore->defaultContext);
            camera->imageWidth = w;
            camera->imageHeight = h;
        }
    }
    event.Skip();
}

// Left empty so that no background is painted between frames, which would flicker.
void VaskGLCanvas::OnEraseBackground(wxEraseEvent &) {}

void VaskGLCanvas::TakeCapture()
{
    // Both buttons share one capture. wx stacks captures, so a second one for the other button
    // would need a release of its own.
    if (!HasCapture())
        CaptureMouse();
}

void VaskGLCanvas::DropCapture()
{
    if (HasCapture())
        ReleaseMouse();
}

void VaskGLCanvas::OnCaptureLost(wxMouseCaptureLostEvent &)
{
    // As if both buttons had been let go: no drag outlives the capture.
    m_bLeftHeld = false;
    m_bRightHeld = false;
    m_bAnyHeld = false;
    if (m_pNavigation)
        m_pNavigation->SetMouseControlDown(false);
    // The release of the button will not arrive here any more, so the crop drag is ended in its
    // place.
    if (m_bCropInteract)
    {
        m_cropWindow.EndDrag();
        StopCropWinInteract();
    }
}

void VaskGLCanvas::OnMouseHdlr(wxMouseEvent &e)
{
    // Handles one event in a fixed order: held-button flags, navigation's mouse state, the crop
    // rectangle, and then the drag handler of the current model. An event used by a crop drag does
    // not reach the camera.
    const int x = e.GetX(), y = e.GetY();
    m_curX = x;
    m_curY = y;
    // Crossing the border updates only the current position; the previous one and the button flags
    // stay as they were.
    if (e.Entering() || e.Leaving())
        return;
    // The view takes its presses itself, so wx would not focus it: a left
    // click takes the keys back from a text box for navigation.
    if (e.LeftDown() && FindFocus() != this)
        SetFocus();
    if (m_pNavigation)
    {
        if (e.IsButton())
        {
            if (e.LeftDown())
            {
                const wxPoint screen = ClientToScreen(wxPoint(x, y));
                m_walkScreenX = screen.x;
                m_walkScreenY = screen.y;
            }
            // The event's own button is taken from the event. For events of the other button the
            // reported state is used, so a release that was missed is noticed at the next button
            // event.
            const bool left = e.LeftDown() ? true : e.LeftUp() ? false : e.LeftIsDown();
            if (left != m_bLeftHeld)
            {
                m_bLeftHeld = left;
                // The press position is the zero point that flight and crop drags measure from.
                // Letting go gives up the capture only when the right button is not held either.
                if (left)
                {
                    m_leftDownX = x;
                    m_leftDownY = y;
                    TakeCapture();
                }
                else if (!m_bRightHeld)
                    DropCapture();
            }
            const bool right = e.RightDown() ? true : e.RightUp() ? false : e.RightIsDown();
            if (right != m_bRightHeld)
            {
                m_bRightHeld = right;
                if (right)
                {
                    m_rightDownX = x;
                    m_rightDownY = y;
                    TakeCapture();
                }
                else if (!m_bLeftHeld)
                    DropCapture();
            }
            // Redraw goes on asking for frames while this is set, even when the camera stands
            // still under a held button.
            m_bAnyHeld = m_bLeftHeld || m_bRightHeld;
            m_pNavigation->SetMouseControlDown(m_bAnyHeld);
        }
        const bool cropAllowed = AllowCropMouseHandling();
        // The grab comes before the test of m_bCropInteract, so a press that starts a crop
        // interaction is already treated as one and does not also begin a camera drag.
        if (cropAllowed)
            DoCropGrabThing(e);
        if (cropAllowed && m_bCropInteract)
            OnMouseCropWindow(e);
        else
        {
            switch (m_pNavigation->GetNavModel())
            {
            case NM_WALK:
                OnMouseWalk(e);
                break;
            case NM_FLY:
            case NM_FLY1:
                OnMouseFly4a(e);
                break;
            case NM_FLY2:
                OnMouseFly4b(e);
                break;
            case NM_FLY3:
                OnMouseFly4c(e);
                break;
            case NM_UFO:
            case NM_UFO1:
                OnMouseUFO4a(e);
                break;
            case NM_UFO2:
                OnMouseUFO4b(e);
                break;
            case NM_UFO3:
                OnMouseUFO4c(e);
                break;
            default:
                break;
            }
        }
    }
    m_prevX = x;
    m_prevY = y;
}

void VaskGLCanvas::OnMouseWalk(wxMouseEvent &e)
{
    if (!m_bLeftHeld)
        return;
    // Screen coordinates, to match the reference point stored at the press.
    const wxPoint screen = ClientToScreen(e.GetPosition());
    const int dx = screen.x - m_walkScreenX;
    const int dy = screen.y - m_walkScreenY;
    Camera *camera = globalCore ? globalCore->camera : nullptr;
    if (camera)
    {
        FunContext *ctx = &globalCore->defaultContext;
        const Vec3d R = camera->GetRightVector(ctx);
        const Vec3d P = camera->GetPosition(ctx);
        // A unit quaternion with sin t and cos t turns by twice t: 50 pixels give t 0.01 and a
        // turn of 0.02 radians. Vertical movement pitches about the camera's right axis.
        double t = -dy / 5000.0;
        const Quaternion q1(R.x * std::sin(t), R.y * std::sin(t), R.z * std::sin(t), std::cos(t));
        t = dx / 5000.0;
        // About the local vertical through the planet's centre.
        const Vec3d V = P.Normalized();
        const Quaternion q2(V.x * std::sin(t), V.y * std::sin(t), V.z * std::sin(t), std::cos(t));
        camera->Rotate(q1, ctx);
        camera->Rotate(q2, ctx);
    }
    // The reference moves along with each event, so an event carries only the new movement; the
    // flight drags keep measuring from the press.
    m_walkScreenX = screen.x;
    m_walkScreenY = screen.y;
}

void VaskGLCanvas::FlyDrag(wxMouseEvent &e, double factor, bool divide)
{
    if (!m_bAnyHeld)
        return;
    // The dead zone comes off first, then the rest is scaled and cut to a whole number: an offset
    // of 8 leaves 3, which divided by 6 is 0.5 and has no effect yet.
    auto scaled = [&](int d) { return int(std::trunc(divide ? DeadZone(d) / factor : DeadZone(d) * factor)); };
    const int x = e.GetX(), y = e.GetY();
    // The press event itself asks for a reset, which makes the accumulators start at zero for the
    // new drag.
    if (m_bLeftHeld)
        DoRollPitchRel(scaled(x - m_leftDownX), scaled(y - m_leftDownY), e.LeftDown());
    if (m_bRightHeld)
        DoYawVelocityRel(scaled(x - m_rightDownX), scaled(y - m_rightDownY), e.RightDown());
}

void VaskGLCanvas::OnMouseFly4a(wxMouseEvent &e)
{
    // Flight variants differ only in sensitivity: an offset of 35 pixels leaves 30 beyond the dead
    // zone and gives 5 here, 7 in the second and 15 in the third.
    FlyDrag(e, 6.0, true);
}
void VaskGLCanvas::OnMouseFly4b(wxMouseEvent &e)
{
    FlyDrag(e, 0.25, false);
}
void VaskGLCanvas::OnMouseFly4c(wxMouseEvent &e)
{
    FlyDrag(e, 0.5, false);
}
void VaskGLCanvas::OnMouseUFO4a(wxMouseEvent &e)
{
    // The UFO variants use the same three factors as the flight variants.
    FlyDrag(e, 6.0, true);
}
void VaskGLCanvas::OnMouseUFO4b(wxMouseEvent &e)
{
    FlyDrag(e, 0.25, false);
}
void VaskGLCanvas::OnMouseUFO4c(wxMouseEvent &e)
{
    FlyDrag(e, 0.5, false);
}

// Each call sends only what the drag has not sent yet, so the velocity a
// drag adds always follows its present offset.
void VaskGLCanvas::DoRollPitchRel(int dx, int dy, bool reset)
{
    // Nothing is taken back when the button is let go, so a new drag adds to what earlier ones
    // have sent.
    if (reset)
    {
        m_rollAccum = 0;
        m_pitchAccum = 0;
    }
    if (!m_pNavigation)
        return;
    // Small offsets stay gentle and large ones grow exponentially. A drag at 50 and then at 100
    // has totals of 0.284 and 0.649, so the second call sends only 0.365.
    const double r = Sign(dx) * (std::exp(0.005 * std::abs(dx)) - 1.0);
    const double p = Sign(dy) * (std::exp(0.005 * std::abs(dy)) - 1.0);
    m_pNavigation->SetControlVector(FL_ROLL, VT_ADD_VELOCITY, r - m_rollAccum);
    m_pNavigation->SetControlVector(FL_PITCH, VT_ADD_VELOCITY, p - m_pitchAccum);
    m_rollAccum = r;
    m_pitchAccum = p;
}

void VaskGLCanvas::DoYawVelocityRel(int dx, int dy, bool reset)
{
    if (!m_pNavigation)
        return;
    if (reset)
    {
        m_yawAccum = 0;
        m_speedAccum = 0;
    }
    // Both signs are turned, so dragging up speeds up. Speed rises far more steeply than yaw: a
    // scaled offset of 20 gives 6.39 for speed but only 0.105 for yaw.
    const double yaw = -Sign(dx) * (std::exp(0.005 * std::abs(dx)) - 1.0);
    const double v = -Sign(dy) * (std::exp(0.1 * std::abs(dy)) - 1.0);
    m_pNavigation->SetControlVector(FL_YAW, VT_ADD_VELOCITY, yaw - m_yawAccum);
    m_pNavigation->SetControlVector(FL_VELOCITY, VT_ADD_VELOCITY, v - m_speedAccum);
    m_yawAccum = yaw;
    m_speedAccum = v;
}

void VaskGLCanvas::PassOnKey(wxKeyEvent &e, bool down)
{
    wxWindow *parent = GetParent();
    if (!parent)
        return;
    // The key is repackaged as the program's own event with the view as its source. ProcessEvent
    // handles it before returning, so an object on the stack is enough.
    VaskWindowKeyEvent key(down ? vaskEVT_WINDOW_KEY_DOWN : vaskEVT_WINDOW_KEY_UP);
    key.SetId(0);
    key.SetEventObject(this);
    key.m_keyCode = e.GetKeyCode();
    key.m_controlDown = e.ControlDown();
    key.m_shiftDown = e.ShiftDown();
    key.m_altDown = e.AltDown();
    key.m_metaDown = e.MetaDown();
    key.m_x = e.GetX();
    key.m_y = e.GetY();
    key.m_bFromView = true;
    parent->GetEventHandler()->ProcessEvent(key);
}

void VaskGLCanvas::OnKeyDown(wxKeyEvent &e)
{
    VaskCameraNavigation *nav = m_pNavigation;
    // Without navigation the keys are not passed to the parent either.
    if (!nav)
        return;
    // Each movement key here needs its counterpart in OnKeyUp. A key missing there would keep its
    // record in the navigation and drive its axis on after the release.
    switch (e.GetKeyCode())
    {
    case 'W':
    case 'w':
    case WXK_UP:
        nav->KeyDownForward();
        return;
    case 'S':
    case 's':
    case WXK_DOWN:
        nav->KeyDownBack();
        return;
    case 'A':
    case 'a':
    case WXK_LEFT:
        nav->KeyDownStepLeft();
        return;
    case 'D':
    case 'd':
    case WXK_RIGHT:
        nav->KeyDownStepRight();
        return;
    case 'Q':
    case 'q':
        nav->KeyDownRollLeft();
        return;
    case 'E':
    case 'e':
        nav->KeyDownRollRight();
        return;
    case 'M':
    case 'm':
        nav->KeyDownStepUp();
        return;
    case 'N':
    case 'n':
        nav->KeyDownStepDown();
        return;
    case 'L':
    case 'l':
        nav->Level(globalCore);
        return;
    case 'B':
    case 'b':
        Recover();
        return;
    case 'G':
    case 'g':
        DumpStatus();
        return;
    case WXK_ESCAPE:
        // The press is swallowed; the release is not listed in OnKeyUp and goes on to the parent.
        return;
    default:
        break;
    }
    // Works on the press and again on each auto-repeat, so holding plus keeps doubling the factor.
    if (IsPlusKey(e))
        nav->SetControlVector(FL_VELOCITY, VT_SCALE_VELOCITY_ONLY, 2.0);
    else if (IsMinusKey(e))
        nav->SetControlVector(FL_VELOCITY, VT_SCALE_VELOCITY_ONLY, 0.5);
    else
        PassOnKey(e, true);
}

void VaskGLCanvas::OnKeyUp(wxKeyEvent &e)
{
    VaskCameraNavigation *nav = m_pNavigation;
    if (!nav)
        return;
    switch (e.GetKeyCode())
    {
    case 'W':
    case 'w':
    case WXK_UP:
        nav->KeyUpForward();
        return;
    case 'S':
    case 's':
    case WXK_DOWN:
        nav->KeyUpBack();
        return;
    case 'A':
    case 'a':
    case WXK_LEFT:
        nav->KeyUpStepLeft();
        return;
    case 'D':
    case 'd':
    case WXK_RIGHT:
        nav->KeyUpStepRight();
        return;
    case 'Q':
    case 'q':
        nav->KeyUpRollLeft();
        return;
    case 'E':
    case 'e':
        nav->KeyUpRollRight();
        return;
    case 'M':
    case 'm':
        nav->KeyUpStepUp();
        return;
    case 'N':
    case 'n':
        nav->KeyUpStepDown();
        return;
    default:
        break;
    }
    // Plus and minus did their work on the press, so their release is dropped instead of being
    // passed on.
    if (!IsPlusKey(e) && !IsMinusKey(e))
        PassOnKey(e, false);
}

// ---- drawing

void VaskGLCanvas::OneTimeDisplayInit()
{
    // wx counts these calls, so each way out of this method has to end the busy cursor once.
    wxBeginBusyCursor();
    if (!MakeCurrent())
    {
        // Not on screen yet: the next paint tries again.
        wxEndBusyCursor();
        return;
    }
    globalCore->InitMachineInfo();
    CheckGL("VaskGLCanvas constructor", __FILE__, __LINE__);
    AppAssert(g_VaskAsset);
    const BitmapA *record = nullptr;
    g_VaskAsset->LoadImageCached("gl_record.sts", record);
    AppAssert(record);
    m_recordImage.Copy(*record);
    CheckGL("VaskGLCanvas constructor", __FILE__, __LINE__);
    Record(false);
    m_cropWindow.LoadUIImages(*g_VaskAsset);
    m_cropWindow.LoadColours(*g_VaskAsset);
    CheckGL("VaskGLCanvas constructor", __FILE__, __LINE__);
    wxGetApp().CreateGLObjects(globalCore, globalCore->camera);
    // The preparation's progress ends with it.
    wxGetApp().StatusPercentage(-1.0f);
    // The application may have made the main window's view current instead.
    MakeCurrent();
    CheckGL("VaskGLCanvas constructor", __FILE__, __LINE__);
    // Ends the application when the X window disappears from under it. The destructor stops the
    // watch first, so closing the canvas normally does not trigger it.
    m_destroyWatch.Start(GetXWindow(), [] { wxGetApp().EndWithoutWindow(); });
    // Cleared only at the end: Redraw and Sample refuse to draw while it is set, so they cannot
    // run before the images are loaded. The early return above leaves it set.
    m_bFirstPaint = false;
    wxEndBusyCursor();
}

void VaskGLCanvas::Recalc()
{
    UpdateForKeyPress();
}

void VaskGLCanvas::UpdateForKeyPress()
{
    // The step's answer is not used; Redraw compares the camera's poses instead.
    if (m_pNavigation)
        m_pNavigation->Step(globalCore);
}

void VaskGLCanvas::Redraw()
{
    // Cleared first, so an early return asks for no further frame.
    m_bMoreFrames = false;
    if (m_bFirstPaint || !MakeCurrent())
        return;
    Core *core = globalCore;
    FunContext *ctx = core ? &core->defaultContext : nullptr;
    // Taken before the step, so moved covers only what the step changes. A walk drag turns the
    // camera between frames instead, and is covered by the held buttons below.
    const Pose before = PoseOf(core ? core->camera : nullptr, ctx);
    const uint64_t texturesBefore = TexturesBuilt(core);
    // DrawPreviewObject sets this again for an object that is not finished, so it has to be
    // cleared before the nodes are drawn.
    m_bPreviewRefining = false;
    SetMaterial();
    if (!m_bFrozen)
        Recalc();
    const bool moved = !(PoseOf(core ? core->camera : nullptr, ctx) == before);
    RedrawNodes();
    Prepare2D();
    DrawGLWindows();
    SwapBuffers();
    // A frozen view waits for its thaw; a settled one for the next input.
    const bool driven = m_bAnyHeld || (m_pNavigation && !m_pNavigation->KeyNavs().empty());
    // Textures completed while drawing may have come too late for this frame, so one more is
    // requested to show them.
    const bool texturing = TexturesBuilt(core) != texturesBefore;
    m_bMoreFrames = !m_bFrozen && (moved || driven || m_bPreviewRefining || texturing);
}

void VaskGLCanvas::InitializeBGTexture()
{
    glGenTextures(1, &m_skyTexture);
    // The pointer also marks the texture as created: RedrawNodes calls this method only while it
    // is null.
    m_pSkyPixels = new unsigned char[kSkyBytes]();
    glBindTexture(GL_TEXTURE_2D, m_skyTexture);
    const double version = globalCore->GetOpenGLVersion();
    // Edge clamping came with 1.2; an unreadable version counts as older.
    const GLint wrap = version >= 1.2 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete and not be drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Storage is allocated once and DrawSky only replaces the contents. Rows of 48 bytes divide by
    // 4, so the default unpack alignment fits.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, kSkySide, kSkySide, 0, GL_RGB, GL_UNSIGNED_BYTE, m_pSkyPixels);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void VaskGLCanvas::InitGL()
{
    Prepare3D();
    SetMaterial();
}

void VaskGLCanvas::DrawSky()
{
    Core *core = globalCore;
    Camera *camera = core->camera;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    Vec3d directions[kSkySide * kSkySide];
    Color colours[kSkySide * kSkySide];
    // Indices 0 and 15 map to 0.0 and 1.0, so the outer rays run along the edges of the view.
    for (int i = 0; i < kSkySide; ++i)
        for (int j = 0; j < kSkySide; ++j)
            directions[i * kSkySide + j] = camera->GetRay(j / 15.0, i / 15.0).dir;
    // Without a background colour the cleared black stays. Leaving here is harmless to the
    // matrices, which have not been touched, and RedrawNodes sets the disabled states it needs
    // again.
    if (core->atmosphere->BackgroundColor(&core->defaultContext, directions, kSkySide * kSkySide, colours) == 0)
        return;
    for (int n = 0; n < kSkySide * kSkySide; ++n)
    {
        m_pSkyPixels[n * 3 + 0] = SkyByte(colours[n].r);
        m_pSkyPixels[n * 3 + 1] = SkyByte(colours[n].g);
        m_pSkyPixels[n * 3 + 2] = SkyByte(colours[n].b);
    }
    glBindTexture(GL_TEXTURE_2D, m_skyTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSkySide, kSkySide, GL_RGB, GL_UNSIGNED_BYTE, m_pSkyPixels);

    glColor3d(1.0, 1.0, 1.0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The projection is saved and restored, while the modelview matrix is simply overwritten;
    // RedrawNodes loads its own afterwards.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2d(0, 0);
    glTexCoord2d(1, 0);
    glVertex2d(1, 0);
    glTexCoord2d(1, 1);
    glVertex2d(1, 1);
    glTexCoord2d(0, 1);
    glVertex2d(0, 1);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void VaskGLCanvas::SetGLLights()
{
    // Eight is the least OpenGL guarantees, and it stands if the query writes nothing.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    TList<Light *> &lights = globalCore->lights;
    const int count = lights.Count();
    // Only as many as OpenGL has; those past the list go dark, so a light
    // taken from the planet stops lighting the view.
    int n = 0;
    for (; n < count && n < maxLights; ++n)
    {
        Light *light = lights.Get(n);
        // An empty slot goes dark but keeps its number, so the lights after it stay on theirs.
        if (!light)
        {
            glDisable(GL_LIGHT0 + n);
            continue;
        }
        // The starting values describe a white light shining along z; a w of 0 makes it
        // directional.
        double position[4] = {0, 0, 1, 0}, diffuse[4] = {1, 1, 1, 1};
        light->GetGLPosition(position);
        light->GetGLDiffuse(diffuse);
        const GLfloat p[4] = {GLfloat(position[0]), GLfloat(position[1]), GLfloat(position[2]), GLfloat(position[3])};
        const GLfloat d[4] = {GLfloat(diffuse[0]), GLfloat(diffuse[1]), GLfloat(diffuse[2]), GLfloat(diffuse[3])};
        // OpenGL transforms the position by the modelview matrix of this moment, so the lights
        // have to be set after gluLookAt.
        glLightfv(GL_LIGHT0 + n, GL_POSITION, p);
        glLightfv(GL_LIGHT0 + n, GL_DIFFUSE, d);
        glEnable(GL_LIGHT0 + n);
    }
    for (; n < maxLights; ++n)
        glDisable(GL_LIGHT0 + n);
}

void VaskGLCanvas::DrawPreviewObject(PreviewObject *object)
{
    if (!object)
        return;
    Core *core = globalCore;
    // A false answer means the object wants more passes, and Redraw then asks for another frame. A
    // frozen view skips the update altogether, while an invisible object is still updated.
    if (!m_bFrozen && !object->UpdatePreview(core->camera, &core->defaultContext))
        m_bPreviewRefining = true;
    if (!object->IsVisible())
        return;
    core->drawingContext.highlight = 0;
    if (app.m_wireframe)
        object->WireDraw(&core->drawingContext);
    else
        object->TextureDraw(&core->drawingContext);
}

void VaskGLCanvas::RedrawNodes()
{
    // Draws the scene into the back buffer without swapping or overlays, so Redraw and Sample can
    // share it. The caller must have made the context current.
    Core *core = globalCore;
    Camera *camera = core ? core->camera : nullptr;
    if (!camera)
        return;
    FunContext *ctx = &core->defaultContext;
    if (!m_pSkyPixels)
        InitializeBGTexture();
    InitGL();

    glViewport(0, 0, camera->imageWidth, camera->imageHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    if (core->atmosphere)
        DrawSky();

    glEnable(GL_DEPTH_TEST);
    const Vec3d E = camera->GetPosition(ctx);
    const Vec3d D = camera->GetDirection(ctx);
    const Vec3d U = camera->GetUpVector(ctx);
    // Floors for drawing only: the navigation may set a near distance as low as 0.1, but the
    // camera's own values are left as they are.
    const double nearClip = std::max(camera->nearClip, 1.0);
    const double farClip = std::max(camera->farClip, 10000.0);
    // glFrustum wants the extents on the near plane, so the camera's width, taken at distance 1,
    // is scaled by it: a viewWidth of 1.6 and near 2 give a half width of 1.6.
    const double hw = 0.5 * camera->viewWidth * nearClip;
    const double hh = 0.5 * camera->viewHeight * nearClip;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-hw, hw, -hh, hh, nearClip, farClip);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // gluLookAt takes a point to look at, hence position plus direction.
    gluLookAt(E.x, E.y, E.z, E.x + D.x, E.y + D.y, E.z + D.z, U.x, U.y, U.z);

    // Satellites first, far away and without depth: what follows covers them.
    glEnable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The same extents keep the perspective; only the far plane moves out, so satellites beyond
    // the camera's far distance are not cut off. The coarse depth this gives does not matter with
    // the depth test off.
    glFrustum(-hw, hw, -hh, hh, nearClip, 1e18);
    glMatrixMode(GL_MODELVIEW);
    TList<Satellite *> &satellites = core->satellites;
    for (int i = 0, n = satellites.Count(); i < n; ++i)
        DrawPreviewObject(satellites.Get(i));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);

    // Fog starts only after the satellites, which therefore stay clear of it. Without an
    // atmosphere it remains off from the step before them.
    if (core->atmosphere)
    {
        glEnable(GL_FOG);
        core->atmosphere->GLSetup(ctx);
    }
    glEnable(GL_LIGHTING);
    SetGLLights();

    TList<PreviewObject *> &objects = core->previewObjects;
    for (int i = 0, n = objects.Count(); i < n; ++i)
        DrawPreviewObject(objects.Get(i));

    // The request for a redraw is now served.
    camera->redraw = 0;
}

void VaskGLCanvas::Prepare3D()
{
    // Set anew for each drawing because Prepare2D turned lighting, depth test and culling off at
    // the end of the last frame.
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT, GL_FILL);
    glPolygonMode(GL_BACK, GL_LINE);
    glShadeModel(GL_SMOOTH);
    glLoadIdentity();
}

void VaskGLCanvas::Prepare2D()
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A view squeezed below 2 pixels would give an empty projection, an
    // OpenGL error that the destructor's check turns fatal.
    gluOrtho2D(0, std::max(w - 1, 1), std::min(1 - h, -1), 0);
    // Flips y, so overlays use window coordinates with 0 at the top. In a view 600 high the
    // projection runs from -599 to 0, and y 599 becomes -599, the bottom row.
    glScaled(1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_FLAT);
    glLoadIdentity();
}

void VaskGLCanvas::DrawGLWindows()
{
    if (m_bRecording)
        DrawRecord();
    if (m_bCropVisible)
        DrawCropWindow();
}

void VaskGLCanvas::DrawRecord()
{
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBindTexture(GL_TEXTURE_2D, m_recordImage.GetImage());
    // The mark sits 20 pixels below the top edge and starts 120 pixels from the right one, so it
    // follows a resize.
    const int x = w - 120, y = 20;
    const int iw = m_recordImage.GetWidth(), ih = m_recordImage.GetHeight();
    // The corners use the image's own texture extents instead of 1.0, so a texture larger than its
    // picture would not show its unused part.
    const float fw = m_recordImage.GetfTexWidth(), fh = m_recordImage.GetfTexHeight();
    glBegin(GL_POLYGON);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x, y);
    glTexCoord2f(fw, 0.0f);
    glVertex2i(x + iw, y);
    glTexCoord2f(fw, fh);
    glVertex2i(x + iw, y + ih);
    glTexCoord2f(0.0f, fh);
    glVertex2i(x, y + ih);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
}

bool VaskGLCanvas::Sample(Bitmap &thumb)
{
    const int tchannels = thumb.format;
    AppAssert(tchannels == 3);
    int W = 0, H = 0;
    GetClientSize(&W, &H);
    // Nothing to read (and a letterbox that would divide by zero) before the
    // first paint and in a view without pixels.
    if (W <= 0 || H <= 0 || m_bFirstPaint || !MakeCurrent())
        return false;
    // Draws the scene afresh, without a navigation step and without the recording mark or the crop
    // rectangle. It is read from the back buffer and not swapped to the screen here.
    RedrawNodes();

    const size_t bytes = size_t(W) * size_t(H) * 3;
    // One byte more than the picture needs. It holds a random mark, and the check at the end stops
    // the program if the read-back ran past its W x H x 3 bytes.
    std::vector<unsigned char> buffer(bytes + 1, 0);
    static std::minstd_rand guardSource(std::random_device{}());
    const unsigned char guard = static_cast<unsigned char>(guardSource() & 0xFF);
    buffer[bytes] = guard;

    if (thumb.data)
    {
        // With the default alignment of 4, a width of 101 would pad each row from 303 to 304
        // bytes, shifting the picture and overrunning the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glFlush();
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, buffer.data());
        if (glGetError() == GL_NO_ERROR)
        {
            const int tw = thumb.width, th = thumb.height;
            int cropRows = 0, cropCols = 0, rowOffset = 0, colOffset = 0;
            if (W > H)
            {
                // Keeps the view's proportions inside the thumbnail. A view of 800 x 600 and a
                // thumbnail of 100 x 100 leave 25 rows unused, 12 of them above the picture.
                cropRows = int(std::trunc(th * (1.0 - double(H) / double(W))));
                rowOffset = cropRows / 2;
            }
            else
            {
                cropCols = int(std::trunc(tw * (1.0 - double(W) / double(H))));
                colOffset = cropCols / 2;
            }
            for (int ty = rowOffset; ty < th; ++ty)
            {
                // In that example thumbnail row 12 reads view row 0 and row 86 reads row 592. Row
                // 87 would read 600, past the end, so it and the rows below are skipped and keep
                // what the thumbnail held.
                const int sy = int(std::trunc(double(ty - rowOffset) / double(th - cropRows) * H));
                if (sy < 0 || sy > H - 1)
                    continue;
                for (int tx = colOffset; tx < tw; ++tx)
                {
                    // The same mapping for columns. A square view takes the second branch above
                    // with nothing cut off, so both offsets are 0.
                    const int sx = int(std::trunc(double(tx - colOffset) / double(tw - cropCols) * W));
                    if (sx < 0 || sx > W - 1)
                        continue;
                    // Read-back rows run from the bottom.
                    const unsigned char *from = &buffer[(size_t(H - 1 - sy) * size_t(W) + size_t(sx)) * 3];
                    unsigned char *to = thumb.Pixel(tx, ty);
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                }
            }
        }
    }
    AppAssert(buffer[bytes] == guard);
    return false;
}

// ---- the crop rectangle

void VaskGLCanvas::SetCropVisible(bool shown)
{
    m_bCropVisible = shown;
    Refresh(false);
}

bool VaskGLCanvas::GetCropPostion(int &x, int &y, int &width, int &height)
{
    // While the rectangle is hidden the four outputs are left untouched, so a caller has to look
    // at the answer first.
    if (!m_bCropVisible)
        return false;
    const CropWindow::Rect &rect = m_cropWindow.GetRect();
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    return true;
}

bool VaskGLCanvas::IsCropWindow(int x, int y)
{
    return m_cropWindow.IsCropWindow(x, y);
}

bool VaskGLCanvas::OnCropMouse(wxMouseEvent &e, bool &captured)
{
    // Here too captured is not written when the rectangle is hidden, which is why callers set it
    // beforehand.
    if (!m_bCropVisible)
        return false;
    const bool taken = m_cropWindow.OnMouse(e);
    captured = m_cropWindow.IsCaptured();
    return taken;
}

void VaskGLCanvas::DoCropGrabThing(wxMouseEvent &e)
{
    // Only a left press on a visible rectangle can begin an interaction, and only if the rectangle
    // then takes the event.
    if (!e.LeftDown() || !m_bCropVisible || !IsCropWindow(e.GetX(), e.GetY()))
        return;
    bool captured = false;
    if (!OnCropMouse(e, captured))
        return;
    StartCropWinInteract();
}

void VaskGLCanvas::OnMouseCropWindow(wxMouseEvent &e)
{
    // The release goes to the rectangle first, so it can finish its own drag before the
    // interaction is closed.
    if (e.LeftUp())
    {
        bool captured = false;
        OnCropMouse(e, captured);
        StopCropWinInteract();
        return;
    }
    if (!m_bLeftHeld)
        return;
    int W = 0, H = 0;
    GetClientSize(&W, &H);
    // The offsets are the whole way since the press and not the step since the last event; the
    // client size goes along as the area the rectangle moves in.
    m_cropWindow.DragBy(e.GetX() - m_leftDownX, e.GetY() - m_leftDownY, W, H);
    Refresh(false);
}

void VaskGLCanvas::DrawCropWindow()
{
    int W = 0, H = 0;
    // Read at each drawing, so the rectangle is drawn for the present size after a resize.
    GetClientSize(&W, &H);
    m_cropWindow.DrawIn(W, H);
}
