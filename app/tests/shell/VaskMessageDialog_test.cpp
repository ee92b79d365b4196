/*
 * Tests the message box from its layout and painting up to the services that open it. Modal tests
 * hand a callback to WhenModal before the blocking ShowModal call; the callback inspects the box
 * from inside its modal loop and ends it with a click or Escape, and the results are checked after
 * the call returns. Drag tests send mouse events straight to a shown box and watch its position,
 * the mouse capture and the application's idle pause count, which must return to its first value.
 * The expected pixels, widths and style bits are written out as numbers, so a change in the layout
 * has to be made here as well.
 */
#include "ShellTestSupport.h"

#include <algorithm>
#include <clocale>
#include <map>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include "DialogTestSupport.h"
#include "VaskNumbers.h"
#include "VaskOhNo.h"
#include "VaskText.h"

namespace {

class MessageDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { AppAssets(); }
};

struct Shown
{
    std::vector<int> idsRightToLeft;
    std::vector<wxRect> rects;
    wxSize client;
    // No ending of the box gives -1, so this value would show that no result was stored.
    int result = -1;
};

// Returns null for a button the box's style leaves out, as well as for an unknown id. Callers rely
// on that to find out which buttons exist.
VaskTextPushButton *ButtonOf(VaskMessageDialog *box, int id)
{
    switch (id)
    {
    case VMD_ID_OK:
        return box->GetOkButton();
    case VMD_ID_CANCEL:
        return box->GetCancelButton();
    case VMD_ID_YES:
        return box->GetYesButton();
    case VMD_ID_NO:
        return box->GetNoButton();
    }
    return nullptr;
}

// Runs a box of the style, notes its buttons, and ends it by clicking the
// button with clickId (0: Escape instead).
Shown RunBox(long style, int clickId, const wxString &message = "A message", const wxString &caption = "Caption")
{
    Shown shown;
    VaskMessageDialog *box = new VaskMessageDialog(nullptr, message, caption, style);
    // Set up before ShowModal, which blocks until the box ends. Capturing the local result by
    // reference is sound because the callback runs within that call.
    WhenModal([&shown, clickId](VaskMessageDialog *b) {
        shown.client = b->GetClientSize();
        std::vector<std::pair<int, wxRect>> all;
        for (int id : {VMD_ID_OK, VMD_ID_CANCEL, VMD_ID_YES, VMD_ID_NO})
            if (VaskTextPushButton *button = ButtonOf(b, id))
            {
                EXPECT_EQ(button->GetId(), id);
                all.push_back({id, button->GetRect()});
            }
        // Sorted by right edge, largest first, so the order comes from where the buttons really
        // stand and not from the order of the ids above.
        std::sort(all.begin(), all.end(), [](auto &a, auto &c) { return a.second.GetRight() > c.second.GetRight(); });
        for (auto &[id, rect] : all)
        {
            shown.idsRightToLeft.push_back(id);
            shown.rects.push_back(rect);
        }
        if (clickId == 0)
            PressEscape(b);
        else if (VaskTextPushButton *button = ButtonOf(b, clickId))
            Click(button);
        else
        {
            // Without this way out a wrong id would leave the modal loop running and the test
            // would hang instead of failing.
            ADD_FAILURE() << "no button " << clickId;
            PressEscape(b);
        }
    });
    shown.result = box->ShowModal();
    box->Destroy();
    // Destroying a top-level window is deferred, so the event loop is run to let the deletion
    // happen before the next box.
    Pump(2);
    return shown;
}

TEST_F(MessageDialogTest, EveryStyleShowsExactlyItsButtonsEdgeToEdgeEachWithItsResult)
{
    struct Row
    {
        long style;
        std::vector<int> ids; // right to left
    };
    // The rows show how the bits add up: 0x004 brings Ok, 0x010 Cancel and 0x040 both No and Yes,
    // while 0x001, 0x100, 0x200 and 0x400 add no button. So 0x054 has all four. From the right the
    // order is Cancel, Ok, No, Yes, with absent ones left out.
    const Row rows[] = {
        {0x004, {VMD_ID_OK}},
        {0x005, {VMD_ID_OK}},
        {0x011, {VMD_ID_CANCEL}},
        {0x041, {VMD_ID_NO, VMD_ID_YES}},
        {0x014, {VMD_ID_CANCEL, VMD_ID_OK}},
        {0x104, {VMD_ID_OK}},
        {0x050, {VMD_ID_CANCEL, VMD_ID_NO, VMD_ID_YES}},
        {0x450, {VMD_ID_CANCEL, VMD_ID_NO, VMD_ID_YES}},
        {0x204, {VMD_ID_OK}},
        {0x241, {VMD_ID_NO, VMD_ID_YES}},
        {0x054, {VMD_ID_CANCEL, VMD_ID_OK, VMD_ID_NO, VMD_ID_YES}},
    };
    // Written as plain numbers so that a change to the result constants fails here.
    const std::map<int, int> results = {
        {VMD_ID_OK, 5100}, {VMD_ID_CANCEL, 5101}, {VMD_ID_YES, 5103}, {VMD_ID_NO, 5104}};
    for (const Row &row : rows)
        for (int click : row.ids)
        {
            SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << row.style << std::dec << " click " << click);
            const Shown shown = RunBox(row.style, click);
            EXPECT_EQ(shown.idsRightToLeft, row.ids);
            EXPECT_EQ(shown.result, results.at(click));
            // The first button ends 6 pixels inside the client area, and each further one must end
            // exactly where its right-hand neighbour begins. A gap or an overlap of one pixel
            // fails.
            int right = shown.client.GetWidth() - 6;
            for (const wxRect &r : shown.rects)
            {
                EXPECT_EQ(r.GetX() + r.GetWidth(), right);
                EXPECT_EQ(r.GetY(), 30);
                right = r.GetX();
            }
        }
}

TEST_F(MessageDialogTest, ABoxEndedWithoutAButtonIsCancelWhenItHasOneElseNoneOfTheFour)
{
    // Escape gives the Cancel result only when the style has a Cancel button. Otherwise the result
    // is 0, which a caller can tell from all four buttons.
    EXPECT_EQ(RunBox(0x450, 0).result, VMD_RESULT_CANCEL);
    EXPECT_EQ(RunBox(0x011, 0).result, VMD_RESULT_CANCEL);
    EXPECT_EQ(RunBox(0x041, 0).result, 0);
    EXPECT_EQ(RunBox(0x005, 0).result, 0);
}

TEST_F(MessageDialogTest, EmptyBoxesAndTheOkButtonsPlace)
{
    const Shown plain = RunBox(0x004, VMD_ID_OK, "", "");
    EXPECT_EQ(plain.client, wxSize(180, 160));
    ASSERT_EQ(plain.rects.size(), 1u);
    // GetRight() names the last pixel inside the rectangle, so one is added to get the edge.
    EXPECT_EQ(plain.rects[0].GetRight() + 1, 180 - 6);
    EXPECT_EQ(plain.rects[0].GetY(), 30);
    const Shown laidOut = RunBox(0x204, VMD_ID_OK, "", "");
    // With both texts empty, the style with bit 0x200 comes out one pixel larger in each direction
    // than the plain 180 by 160.
    EXPECT_EQ(laidOut.client, wxSize(181, 161));
}

TEST_F(MessageDialogTest, SkinWidthRule)
{
    struct Case
    {
        int label, skin, offset;
    };
    // The skin is the label plus 50 but at least 54: a label of 4 gives 54, 5 gives 55 and 31
    // gives 81. The offset centres the label as (skin - label) / 2, so 0 gives 27 and the others
    // 25.
    for (const Case &c : {Case{0, 54, 27}, Case{4, 54, 25}, Case{5, 55, 25}, Case{6, 56, 25}, Case{31, 81, 25}})
    {
        EXPECT_EQ(VaskMessageDialog::SkinWidth(c.label), c.skin) << c.label;
        EXPECT_EQ(VaskMessageDialog::LabelOffset(c.label), c.offset) << c.label;
    }
    // The real buttons: the skin of the label's width measured with the box's font.
    VaskMessageDialog *box = new VaskMessageDialog(nullptr, "m", "c", 0x054);
    std::vector<std::pair<std::string, int>> widths;
    WhenModal([&widths](VaskMessageDialog *b) {
        for (int id : {VMD_ID_OK, VMD_ID_CANCEL, VMD_ID_YES, VMD_ID_NO})
        {
            VaskTextPushButton *button = ButtonOf(b, id);
            const int label = b->GetTextExtent(ToWx(button->GetText())).GetWidth();
            EXPECT_EQ(button->GetSize().GetWidth(), VaskMessageDialog::SkinWidth(label)) << button->GetText();
            EXPECT_EQ(button->GetSize().GetHeight(), 24);
            // Filled in the order of the id list, which the name checks at the end rely on. The
            // count checked there also catches a callback that did not run.
            widths.push_back({button->GetText(), label});
        }
        Click(b->GetOkButton());
    });
    EXPECT_EQ(box->ShowModal(), VMD_RESULT_OK);
    box->Destroy();
    Pump(2);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[0].first, "Ok");
    EXPECT_EQ(widths[1].first, "Cancel");
    EXPECT_EQ(widths[2].first, "Yes");
    EXPECT_EQ(widths[3].first, "No");
}

TEST_F(MessageDialogTest, WidthFollowsTheLongerTextUpTo680)
{
    const wxString shortText = "Short", longer = "A somewhat longer line of text";
    const wxString huge(wxUniChar('W'), 400);
    struct Case
    {
        wxString message, caption;
    };
    for (const Case &c : {Case{longer, shortText}, Case{shortText, longer}, Case{huge, shortText}, Case{"", huge}})
    {
        VaskMessageDialog *box = new VaskMessageDialog(nullptr, c.message, c.caption, 0x004);
        // The longer text is picked by number of characters, not by pixel width, and a tie goes to
        // the caption. The test has to choose in the same way or it would measure the wrong
        // string.
        const wxString &measured = c.message.length() > c.caption.length() ? c.message : c.caption;
        // The text part is capped at 500 and 180 is added, hence the limit of 680. Four hundred
        // wide letters are meant to pass the cap.
        const int text = std::min(box->GetTextExtent(measured).GetWidth(), 500);
        EXPECT_EQ(box->GetSize(), wxSize(text + 180, 160)) << measured.length();
        EXPECT_LE(box->GetSize().GetWidth(), 680);
        box->Destroy();
    }
    Pump(2);
    VaskMessageDialog *box = new VaskMessageDialog(nullptr, huge, "", 0x004);
    EXPECT_EQ(box->GetSize().GetWidth(), 680);
    box->Destroy();
    Pump(2);
}

TEST_F(MessageDialogTest, LaidOutTextFollowsTheSize)
{
    VaskMessageDialog *box = new VaskMessageDialog(nullptr, "Laid out\ntext", "Caption", 0x241);
    box->Show();
    Pump();
    ASSERT_NE(box->GetStaticText(), nullptr);
    // The first round sets the size the box already has, so the layout made at construction is
    // tested too.
    for (wxSize size : {box->GetSize(), wxSize(300, 220), wxSize(420, 300)})
    {
        box->SetSize(size);
        Pump();
        // Read back instead of using the requested size, since the window may have been given a
        // different one.
        const wxSize s = box->GetSize();
        // Margins are 40 at each side, 64 above and 25 below. A box of 300 by 220 leaves a text
        // area 220 wide and 131 high.
        EXPECT_EQ(box->GetStaticText()->GetRect(), wxRect(40, 64, s.GetWidth() - 80, s.GetHeight() - 64 - 25));
    }
    EXPECT_EQ(box->GetStaticText()->GetLabel(), "Laid out\ntext");
    box->Destroy();
    Pump(2);
}

// Draws the box into a bitmap instead of reading the screen, so other windows and the display's
// colour depth have no effect. The frame is painted first and the contents over it, and the inner
// block ends the drawing context before the bitmap it holds is converted.
wxImage Painted(VaskMessageDialog *box)
{
    const wxSize size = box->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        box->PaintFrame(dc);
        box->OnDraw(&dc);
    }
    return bitmap.ConvertToImage();
}

bool Is(const wxImage &image, int x, int y, const wxColour &c)
{
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Within the smoothing of text edges.
bool Near(const wxImage &image, int x, int y, const wxColour &c)
{
    // The differences of the three channels are added up: 10 in each makes 30 and passes, 15 in
    // each makes 45 and fails.
    return std::abs(image.GetRed(x, y) - c.Red()) + std::abs(image.GetGreen(x, y) - c.Green()) +
               std::abs(image.GetBlue(x, y) - c.Blue()) <
           40;
}

TEST_F(MessageDialogTest, PaintingSeparatorsCaptionAndIcon)
{
    for (long style : {0x004L, 0x104L})
    {
        SCOPED_TRACE(style);
        VaskMessageDialog *box = new VaskMessageDialog(nullptr, "Message", "Caption", style);
        const wxImage image = Painted(box);
        const int w = image.GetWidth();
        // Thirty pixels are left out at both ends, so only the part of the lines between the
        // corners is compared. Row 28 must still be background, which pins the upper edge of the
        // top line.
        for (int x = 30; x < w - 30; ++x)
        {
            EXPECT_TRUE(Is(image, x, 29, box->GetLineColour())) << x;
            EXPECT_TRUE(Is(image, x, 54, box->GetLineColour())) << x;
            EXPECT_TRUE(Is(image, x, 28, box->GetBackColour())) << x;
        }
        // The caption in the text colour between the top line and the separator.
        int captionPixels = 0;
        for (int y = 6; y < 29; ++y)
            for (int x = 30; x < 120; ++x)
                captionPixels += Near(image, x, y, box->GetTextColour());
        // Glyph positions depend on the font, so it is enough that some pixel in the band has the
        // text colour.
        EXPECT_GT(captionPixels, 0);
        // The icon at (6, 30).
        ASSERT_NE(box->GetIcon(), nullptr);
        const wxImage icon = box->GetIcon()->ConvertToImage();
        // Has to hold before the loops, which read 24 by 24 pixels of the icon.
        ASSERT_EQ(icon.GetSize(), wxSize(24, 24));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                ASSERT_TRUE(
                    Is(image, 6 + x, 30 + y, wxColour(icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y))))
                    << x << "," << y;
        box->Destroy();
    }
    Pump(2);
    // Alert and notice looks differ.
    VaskMessageDialog *notice = new VaskMessageDialog(nullptr, "m", "c", 0x004);
    VaskMessageDialog *alert = new VaskMessageDialog(nullptr, "m", "c", 0x104);
    EXPECT_NE(notice->GetBackColour(), alert->GetBackColour());
    EXPECT_NE(notice->GetLineColour(), alert->GetLineColour());
    EXPECT_NE(notice->GetIcon(), alert->GetIcon());
    notice->Destroy();
    alert->Destroy();
    Pump(2);
}

// A shown box at a known place, for the drag.
class DragTest : public MessageDialogTest
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, as in the other tests, so the assets call precedes the
        // making of the box.
        MessageDialogTest::SetUp();
        box = new VaskMessageDialog(nullptr, "Drag me", "Caption", 0x004, wxPoint(100, 120));
        box->Show();
        Pump();
        box->Raise();
        box->SetFocus();
        Pump();
        start = box->GetScreenPosition();
        // Noted after the box is up, so the tests compare with this value and not with zero.
        // TearDown checks that the count has come back to it.
        idle = wxGetApp().GetIdlePauseCount();
    }
    void TearDown() override
    {
        // A test that destroys the box itself sets the pointer to null, which keeps it from being
        // destroyed twice.
        if (box)
            box->Destroy();
        Pump(2);
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
    }
    // Hands the event directly to the box's handler without moving the real pointer. Positions are
    // in client coordinates, and the left button counts as held for all types but the release.
    void Send(wxEventType type, wxPoint client)
    {
        wxMouseEvent e(type);
        e.SetPosition(client);
        e.SetLeftDown(type != wxEVT_LEFT_UP);
        e.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(e);
    }

    VaskMessageDialog *box = nullptr;
    wxPoint start;
    int idle = 0;
};

TEST_F(DragTest, ThePlaceGivenIsKept)
{
    EXPECT_EQ(start, wxPoint(100, 120));
}

TEST_F(DragTest, APressInTheCaptionBandDragsTheBox)
{
    // Row 29 is the last one of the caption band; the next test presses at row 30 and must get no
    // drag.
    Send(wxEVT_LEFT_DOWN, wxPoint(60, 29));
    EXPECT_TRUE(box->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle + 1);
    // The box moves by the distance from the point pressed, 25 and 15, so from (100, 120) it goes
    // to (125, 135).
    Send(wxEVT_MOTION, wxPoint(60 + 25, 29 + 15));
    Pump();
    EXPECT_EQ(box->GetScreenPosition(), start + wxPoint(25, 15));
    // Motion must not pause again: a drag holds one pause however many moves it has, and the
    // release gives back just one.
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle + 1);
    Send(wxEVT_LEFT_UP, wxPoint(60 + 25, 29 + 15));
    EXPECT_FALSE(box->IsDragging());
    EXPECT_FALSE(box->HasCapture());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
}

TEST_F(DragTest, APressJustBelowTheBandDoesNothing)
{
    Send(wxEVT_LEFT_DOWN, wxPoint(60, 30));
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
    // Moving with the button held must not start a drag that the press did not start.
    Send(wxEVT_MOTION, wxPoint(60 + 25, 30 + 15));
    Pump();
    EXPECT_EQ(box->GetScreenPosition(), start);
    Send(wxEVT_LEFT_UP, wxPoint(60 + 25, 30 + 15));
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
}

TEST_F(DragTest, ALostCaptureEndsTheDrag)
{
    Send(wxEVT_LEFT_DOWN, wxPoint(60, 10));
    ASSERT_TRUE(box->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle + 1);
    // Sent by hand to stand for the system taking the mouse away. No release follows in that case,
    // so this event alone has to end the drag and give the pause back.
    wxMouseCaptureLostEvent lost(box->GetId());
    lost.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
    Send(wxEVT_MOTION, wxPoint(90, 30));
    Pump();
    EXPECT_EQ(box->GetScreenPosition(), start);
}

TEST_F(DragTest, ABoxDestroyedWhileDraggingStartsIdleProcessingAgain)
{
    Send(wxEVT_LEFT_DOWN, wxPoint(60, 5));
    ASSERT_TRUE(box->IsDragging());
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle + 1);
    box->Destroy();
    box = nullptr;
    // The deletion is deferred, so the pause is given back only once the event loop has run.
    Pump(3);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
}

// The box ended (its Escape, Return or a program's end) in the middle of a
// caption drag: the drag ends with it, and the mouse is free.
TEST_F(MessageDialogTest, ABoxEndedDuringACaptionDragGivesTheMouseBack)
{
    const int idle = wxGetApp().GetIdlePauseCount();
    auto *box = new VaskMessageDialog(nullptr, "Drag me", "Caption", 0x004, wxPoint(100, 120));
    bool dragged = false;
    // Queued before ShowModal, so it runs inside the modal loop. The references it captures stay
    // valid because ShowModal returns only after EndModal.
    box->CallAfter([&] {
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(60, 10));
        press.SetLeftDown(true);
        press.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(press);
        // Noted while the drag is still on; without it the checks after the end would also pass
        // for a drag that never began.
        dragged = box->IsDragging() && box->HasCapture();
        box->EndModal(wxID_CANCEL);
    });
    box->ShowModal();
    EXPECT_TRUE(dragged);
    EXPECT_FALSE(box->IsDragging());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "the ended box kept the mouse";
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
    box->Destroy();
    Pump(2);
}

TEST_F(MessageDialogTest, InformationBoxFollowsItsPicture)
{
    VaskInfomationDialog *box = new VaskInfomationDialog(nullptr, ToWx(VaskApp::InfoText()), "Information");
    ASSERT_NE(box->GetPicture(), nullptr);
    const int h = box->GetPicture()->GetHeight();
    EXPECT_EQ(h, 100);
    EXPECT_EQ(box->GetPicture()->GetWidth(), 388);
    // The height follows the picture: 100 + 344 = 444. The picture's 388 is the width of 400 less
    // 6 at each side.
    EXPECT_EQ(box->GetSize(), wxSize(400, h + 344));
    EXPECT_EQ(box->GetStyleBits(), 0x204);
    box->Show();
    Pump();
    ASSERT_NE(box->GetStaticText(), nullptr);
    // The text starts 64 below the height of the picture, at 164, and ends 25 above the bottom:
    // 444 - 164 - 25 = 255.
    EXPECT_EQ(box->GetStaticText()->GetRect(), wxRect(40, h + 64, 320, 255));
    // The picture at (6, 55) is the box's own drawing.
    const wxSize size = box->GetClientSize();
    wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        box->PaintFrame(dc);
        box->OnDraw(&dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxImage picture = box->GetPicture()->ConvertToImage();
    // The first and last pixels are among the samples, so a picture that is shifted or cut at an
    // edge is noticed.
    for (wxPoint p : {wxPoint(0, 0), wxPoint(194, 50), wxPoint(387, 99), wxPoint(100, 90)})
    {
        EXPECT_EQ(image.GetRed(6 + p.x, 55 + p.y), picture.GetRed(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(image.GetBlue(6 + p.x, 55 + p.y), picture.GetBlue(p.x, p.y)) << p.x << "," << p.y;
    }
    box->Destroy();
    Pump(2);
}

TEST_F(MessageDialogTest, InformationTextWithAndWithoutTheEngineCore)
{
    const std::string head = "Build : Vaskglobe Rovel : 1.02\nLinux Build : 1.02.GCC.2.96\n" +
                             std::string(ROVEL_COPYRIGHT_LINE) + "\n" + ROVEL_LICENCE_LINE;
    EXPECT_EQ(VaskApp::InfoText(), head + "\n\n\n" + globalCore->GetMachineInfo());
    Core *core = globalCore;
    // The core is taken away for one call and put back before the check, so a failure here does
    // not leave later tests without it. The text then ends after the licence line, without the
    // blank lines.
    globalCore = nullptr;
    const std::string bare = VaskApp::InfoText();
    globalCore = core;
    EXPECT_EQ(bare, head);
    // GTK sets LC_NUMERIC from the environment; the version keeps its point.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so nothing has to be put back before the
    // skip. This locale writes a decimal comma, which would turn 1.02 into 1,02 if the version
    // were formatted with it.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 not generated";
    const std::string german = VaskApp::InfoText();
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(german.substr(0, head.size()), head);
}

TEST_F(MessageDialogTest, InfoShowsTheInformationBox)
{
    std::string caption, message;
    long style = 0;
    WhenModal([&](VaskMessageDialog *b) {
        caption = FromWx(b->GetCaption());
        style = b->GetStyleBits();
        EXPECT_NE(dynamic_cast<VaskInfomationDialog *>(b), nullptr);
        message = FromWx(b->GetStaticText()->GetLabel());
        Click(b->GetOkButton());
    });
    wxGetApp().Info();
    Pump(2);
    EXPECT_EQ(style, 0x204);
    EXPECT_EQ(caption, "Information");
    EXPECT_EQ(message, VaskApp::InfoText());
    EXPECT_EQ(ModalBox(), nullptr);
}

// The services' boxes.
class ServicesDialogTest : public MessageDialogTest
{
protected:
    UIServices &Services() { return *wxGetApp().GetUIServices(); }
};

// Looks through the list of top-level windows, where a box stays until it is really deleted; one
// that was merely hidden would be found as well.
bool AnyBoxLeft()
{
    for (wxWindow *w : wxTopLevelWindows)
        if (dynamic_cast<VaskMessageDialog *>(w))
            return true;
    return false;
}

TEST_F(ServicesDialogTest, KindsOpenTheirStylesAndMapTheResults)
{
    struct Row
    {
        int kind;
        long style;
        int click; // 0: Escape
        int answer;
    };
    // The answers are 0 for Ok, 1 for Cancel, 2 for Yes and 3 for No. Escape gives 1 where there
    // is a Cancel button; elsewhere the box's result is 0 and the answer becomes 3, even for kind
    // 0, whose only button is Ok.
    const Row rows[] = {
        {0, 0x005, VMD_ID_OK, 0}, {0, 0x005, 0, 3},          {1, 0x011, VMD_ID_CANCEL, 1},
        {1, 0x011, 0, 1},         {2, 0x041, VMD_ID_YES, 2}, {2, 0x041, VMD_ID_NO, 3},
        {2, 0x041, 0, 3},
    };
    const int idle = wxGetApp().GetIdlePauseCount();
    for (const Row &r : rows)
    {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " click " << r.click);
        long style = -1;
        int idleInside = -1;
        std::string caption, shownMessage;
        WhenModal([&](VaskMessageDialog *b) {
            style = b->GetStyleBits();
            // Read while the box is open, because the pause is over again by the time ShowDialog
            // returns.
            idleInside = wxGetApp().GetIdlePauseCount();
            if (r.click == 0)
                PressEscape(b);
            else
                Click(ButtonOf(b, r.click));
        });
        EXPECT_EQ(Services().ShowDialog("The message", "The caption", r.kind, -1, -1), r.answer);
        EXPECT_EQ(style, r.style);
        EXPECT_EQ(idleInside, idle + 1);
        EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
        EXPECT_FALSE(AnyBoxLeft());
        // No Pump comes before this check, so the box must be fully deleted within ShowDialog and
        // not merely queued for deletion.
        EXPECT_TRUE(wxPendingDelete.IsEmpty());
    }
}

TEST_F(ServicesDialogTest, PositionCentredUnlessBothCoordinatesGiven)
{
    struct Case
    {
        int x, y;
        bool centred;
    };
    // A coordinate of -1 means not given, and one such value is enough to centre the box in both
    // directions: (70, -1) does not keep the 70.
    for (const Case &c : {Case{-1, -1, true}, Case{-1, 50, true}, Case{70, -1, true}, Case{70, 50, false}})
    {
        wxPoint place, centre;
        WhenModal([&](VaskMessageDialog *b) {
            // Measured inside the callback, since the box no longer exists once ShowDialog has
            // returned.
            place = b->GetScreenPosition();
            const wxRect screen = wxGetClientDisplayRect();
            const wxSize s = b->GetSize();
            // The centre is taken in the part of the display left free by panels, and the halves
            // are whole-number divisions, so an odd remainder drops a pixel.
            centre = wxPoint(screen.GetX() + (screen.GetWidth() - s.GetWidth()) / 2,
                             screen.GetY() + (screen.GetHeight() - s.GetHeight()) / 2);
            Click(b->GetOkButton());
        });
        EXPECT_EQ(Services().ShowDialog("m", "c", 0, c.x, c.y), 0);
        if (c.centred)
            EXPECT_EQ(place, centre) << c.x << "," << c.y;
        else
            EXPECT_EQ(place, wxPoint(70, 50));
    }
}

TEST_F(ServicesDialogTest, SafeShowDialogLeavesTheCounterAndSetsTheStableFlag)
{
    const int idle = wxGetApp().GetIdlePauseCount();
    // Starting from 0 shows that the safe variant sets the flag to 1 on its way out and does not
    // merely restore what it found.
    globalCore->SetStableState(0);
    int stableInside = -1;
    WhenModal([&](VaskMessageDialog *b) {
        stableInside = globalCore->GetStableState();
        Click(b->GetYesButton());
    });
    EXPECT_EQ(Services().SafeShowDialog("Question?", "Ask", 2, -1, -1), 2);
    EXPECT_EQ(stableInside, 0);
    EXPECT_EQ(globalCore->GetStableState(), 1);
    EXPECT_EQ(wxGetApp().GetIdlePauseCount(), idle);
    EXPECT_FALSE(AnyBoxLeft());
}

TEST_F(ServicesDialogTest, WarningMessageShowsTheBoxWhenTheServicesAreInstalled)
{
    UIServices *previous = GlobalUIServicesObject;
    // WarningMessage reaches the box through this global, so it is set only for the call and put
    // back before the checks. The style 0x005 seen below is the one that kind 0 opens.
    GlobalUIServicesObject = wxGetApp().GetUIServices();
    std::string message, caption;
    long style = 0;
    WhenModal([&](VaskMessageDialog *b) {
        style = b->GetStyleBits();
        message = FromWx(b->GetMessage());
        caption = FromWx(b->GetCaption());
        Click(b->GetOkButton());
    });
    WarningMessage("Warning caption", "Something to note");
    GlobalUIServicesObject = previous;
    EXPECT_EQ(message, "Something to note");
    EXPECT_EQ(caption, "Warning caption");
    EXPECT_EQ(style, 0x005);
    EXPECT_FALSE(AnyBoxLeft());
}

} // namespace
