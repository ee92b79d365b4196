// Message boxes and the "Find Bitmap" dialog, run for real under
// the test's X display; modal dialogs are found and closed by a DialogCloser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <dlfcn.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// The generic message dialog's header needs wx/msgdlg.h before it.
#include <wx/generic/msgdlgg.h>

#include "TestSupport.h"
#include "VaskOhNo.h"

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

::testing::Environment *const g_env = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

const char kExitText[] = "VaskErrorMessage (VaskOhNo) is exiting";

class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_EQ(GlobalUIServicesObject, nullptr);
    }
    void TearDown() override
    {
        GlobalUIServicesObject = nullptr;
        Pump();
        EXPECT_EQ(CountDialogs(), 0) << "a dialog was left undestroyed";
    }
};

// What a closer saw of the generic message box.
struct SeenBox
{
    bool generic = false;
    std::string title, message;
    long style = 0;
};

DialogCloser::Handler InspectMessageBox(SeenBox &seen, int endWith = wxID_OK)
{
    return [&seen, endWith](wxDialog *d) -> int {
        wxGenericMessageDialog *m = wxDynamicCast(d, wxGenericMessageDialog);
        seen.generic = m != nullptr;
        seen.title = d->GetTitle().utf8_string();
        if (m)
        {
            seen.message = m->GetMessage().utf8_string();
            seen.style = m->GetMessageDialogStyle();
        }
        return endWith;
    };
}

TEST_F(Dialogs, GlobalServicesPointerStartsNull)
{
    EXPECT_EQ(GlobalUIServicesObject, nullptr);
}

TEST_F(Dialogs, WarningWithoutServicesShowsTheGenericBox)
{
    SeenBox seen;
    DialogCloser closer(InspectMessageBox(seen));
    WarningMessage("Couldn't load file", "Unable to open the file /no/such/file.dem");
    EXPECT_TRUE(closer.handled);
    EXPECT_FALSE(closer.timedOut);
    EXPECT_TRUE(seen.generic);
    EXPECT_EQ(seen.title, "Couldn't load file");
    EXPECT_EQ(seen.message, "Unable to open the file /no/such/file.dem");
    EXPECT_EQ(seen.style & (wxOK | wxCENTRE), wxOK | wxCENTRE);
    EXPECT_EQ(seen.style & (wxCANCEL | wxYES_NO), 0);
}

TEST_F(Dialogs, WarningTextsCrossAsUtf8)
{
    SeenBox seen;
    DialogCloser closer(InspectMessageBox(seen));
    VaskWarningMessage("Fehler: Größe", "Datei »/tmp/Ünïcødé/日本.png« fehlt");
    EXPECT_TRUE(closer.handled);
    EXPECT_EQ(seen.title, "Fehler: Größe");
    EXPECT_EQ(seen.message, "Datei »/tmp/Ünïcødé/日本.png« fehlt");
}

TEST_F(Dialogs, WarningWithServicesGoesThroughShowDialog)
{
    RecordingUIServices ui;
    ui.answer = 3; // the answer is not used
    ScopedServices install(&ui);
    WarningMessage("Caption", "Message text");
    VaskWarningMessage("Caption 2", "Message 2");
    EXPECT_THAT(ui.log, ElementsAre("ShowDialog", "ShowDialog"));
    EXPECT_THAT(ui.messages, ElementsAre("Message text", "Message 2"));
    EXPECT_THAT(ui.captions, ElementsAre("Caption", "Caption 2"));
    EXPECT_THAT(ui.kinds, ElementsAre(0, 0));
    EXPECT_THAT(ui.xs, ElementsAre(-1, -1));
    EXPECT_THAT(ui.ys, ElementsAre(-1, -1));
    EXPECT_TRUE(OpenModalDialogs().empty());
}

TEST_F(Dialogs, ServicesAreReadAfreshAtEachCall)
{
    RecordingUIServices ui;
    {
        ScopedServices install(&ui);
        WarningMessage("A", "a");
    }
    SeenBox seen;
    DialogCloser closer(InspectMessageBox(seen));
    WarningMessage("B", "b"); // removed again: the generic box
    EXPECT_TRUE(closer.handled);
    EXPECT_EQ(seen.title, "B");
    EXPECT_THAT(ui.captions, ElementsAre("A"));
}

// --- ErrorMessage / FatalError end the process with status 255 ---------------

// In the death-test child: services that echo to stderr; stdout joins stderr so
// that any output of dprintf would be seen by the matcher.
void ErrorThroughServices(bool fatal)
{
    fflush(stdout); // gtest_main's own line must not count as output
    dup2(2, 1);
    static RecordingUIServices ui(/*echo=*/true);
    GlobalUIServicesObject = &ui;
    if (fatal)
        FatalError("Fatal caption", "Fatal message");
    ErrorMessage("Error caption", "Error message");
}

TEST_F(Dialogs, ErrorMessageExitsWith255AfterTheBox)
{
    EXPECT_EXIT(ErrorThroughServices(false), ::testing::ExitedWithCode(255),
                AllOf(HasSubstr("[ShowDialog kind=0 x=-1 y=-1]\n[caption]Error caption[/caption]\n"
                                "[message]Error message[/message]\n"),
                      // nothing written after the box: the exit text went to the silent dprintf
                      EndsWith("[message]Error message[/message]\n"), Not(HasSubstr(kExitText)),
                      Not(HasSubstr("Bye"))));
}

TEST_F(Dialogs, FatalErrorExitsWith255AfterTheBox)
{
    EXPECT_EXIT(ErrorThroughServices(true), ::testing::ExitedWithCode(255),
                AllOf(HasSubstr("[ShowDialog kind=0 x=-1 y=-1]\n[caption]Fatal caption[/caption]\n"
                                "[message]Fatal message[/message]\n"),
                      EndsWith("[message]Fatal message[/message]\n"), Not(HasSubstr("Error caption")),
                      Not(HasSubstr(kExitText))));
}

TEST_F(Dialogs, VaskErrorMessageExitsWith255)
{
    EXPECT_EXIT(
        {
            fflush(stdout); // gtest_main's own line must not count as output
            dup2(2, 1);
            static RecordingUIServices ui(true);
            GlobalUIServicesObject = &ui;
            VaskErrorMessage("V caption", "V message");
        },
        ::testing::ExitedWithCode(255),
        AllOf(HasSubstr("[caption]V caption[/caption]"), EndsWith("[message]V message[/message]\n"),
              Not(HasSubstr(kExitText))));
}

// Without services the real generic box comes first; the process ends only
// after it was closed.
void ErrorThroughGenericBox()
{
    fflush(stdout); // gtest_main's own line must not count as output
    dup2(2, 1);
    static SeenBox seen;
    static DialogCloser closer([](wxDialog *d) {
        InspectMessageBox(seen)(d);
        fprintf(stderr, "[closed generic=%d title=%s message=%s okcentre=%d]\n", seen.generic ? 1 : 0,
                seen.title.c_str(), seen.message.c_str(),
                (seen.style & (wxOK | wxCENTRE)) == (wxOK | wxCENTRE) ? 1 : 0);
        return wxID_OK;
    });
    ErrorMessage("Real box", "The process ends now");
}

TEST_F(Dialogs, ErrorMessageWithoutServicesShowsTheGenericBoxThenExits)
{
    EXPECT_EXIT(ErrorThroughGenericBox(), ::testing::ExitedWithCode(255),
                AllOf(HasSubstr("[closed generic=1 title=Real box message=The process ends now okcentre=1]"),
                      Not(HasSubstr(kExitText))));
}

// --- FindBitmap ----------------------------------------------------------------

// What a closer saw of the file dialog.
struct SeenFileDialog
{
    bool isFileDialog = false;
    std::string title, wildcard, filename;
    long style = 0;
};

std::string NativeTitle(wxDialog *d)
{
    // The native dialog keeps its title in the GtkWindow only; GTK is in the
    // process through wx (no GTK headers needed).
    using GetTitleFn = const char *(*)(void *);
    auto getTitle = reinterpret_cast<GetTitleFn>(dlsym(RTLD_DEFAULT, "gtk_window_get_title"));
    const char *t = (getTitle && d->GetHandle()) ? getTitle(d->GetHandle()) : nullptr;
    return t ? t : d->GetTitle().utf8_string();
}

// Inspects the file dialog; with setPath, puts that path into the dialog and
// waits (ticks) until the dialog reports it as its path before ending it.
DialogCloser::Handler InspectFileDialog(SeenFileDialog &seen, int endWith, const std::string &setPath = "",
                                        RecordingUIServices *ui = nullptr)
{
    auto pathSet = std::make_shared<bool>(false);
    return [&seen, endWith, setPath, ui, pathSet](wxDialog *d) -> int {
        wxFileDialog *f = wxDynamicCast(d, wxFileDialog);
        if (*pathSet)
            return f->GetPath() == wxString::FromUTF8(setPath) ? endWith : DialogCloser::kNotYet;
        if (ui)
            ui->Record("Dialog");
        seen.isFileDialog = f != nullptr;
        seen.title = NativeTitle(d);
        if (!f)
            return wxID_CANCEL;
        seen.wildcard = f->GetWildcard().utf8_string();
        seen.filename = f->GetFilename().utf8_string();
        seen.style = f->GetWindowStyle();
        if (setPath.empty())
            return endWith;
        f->SetPath(wxString::FromUTF8(setPath));
        *pathSet = true;
        return DialogCloser::kNotYet;
    };
}

TEST_F(Dialogs, FindBitmapCancelledLeavesThePath)
{
    SeenFileDialog seen;
    DialogCloser closer(InspectFileDialog(seen, wxID_CANCEL));
    std::string path = "/old/place/rock.png";
    EXPECT_FALSE(FindBitmap("rock.png", path));
    EXPECT_EQ(path, "/old/place/rock.png");
    EXPECT_TRUE(closer.handled);
    EXPECT_FALSE(closer.timedOut);
    EXPECT_TRUE(seen.isFileDialog);
    EXPECT_EQ(seen.title, "Find Bitmap");
    EXPECT_EQ(seen.wildcard, "All files|*.*");
    EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(seen.style & wxFD_SAVE, 0);
}

TEST_F(Dialogs, FindBitmapCancelledWithServicesStopsAndStartsIdleProcessing)
{
    RecordingUIServices ui;
    ScopedServices install(&ui);
    SeenFileDialog seen;
    DialogCloser closer(InspectFileDialog(seen, wxID_CANCEL, "", &ui));
    std::string path = "unchanged";
    EXPECT_FALSE(FindBitmap("missing.tif", path));
    EXPECT_EQ(path, "unchanged");
    EXPECT_TRUE(closer.handled);
    EXPECT_THAT(ui.log, ElementsAre("StopIdleProcessing", "Dialog", "StartIdleProcessing"));
}

class FindBitmapConfirmed : public Dialogs
{
protected:
    void SetUp() override
    {
        Dialogs::SetUp();
        char tmpl[] = "/tmp/vaskohno-Bilder-ÄÖ-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/Gebirge ü.png";
        std::ofstream(file) << "not really a png";
    }
    void TearDown() override
    {
        unlink(file.c_str());
        rmdir(dir.c_str());
        Dialogs::TearDown();
    }
    std::string dir, file;
};

TEST_F(FindBitmapConfirmed, ReturnsTrueAndTheChosenPath)
{
    SeenFileDialog seen;
    DialogCloser closer(InspectFileDialog(seen, wxID_OK, file));
    std::string path = "/old/place/Gebirge ü.png";
    EXPECT_TRUE(FindBitmap("Gebirge ü.png", path));
    EXPECT_TRUE(closer.handled);
    EXPECT_FALSE(closer.timedOut);
    EXPECT_EQ(seen.title, "Find Bitmap");
    EXPECT_EQ(seen.filename, "Gebirge ü.png"); // the default file name
    EXPECT_EQ(path, file);
}

TEST_F(FindBitmapConfirmed, WithServicesStopsAndStartsIdleProcessing)
{
    RecordingUIServices ui;
    ScopedServices install(&ui);
    SeenFileDialog seen;
    DialogCloser closer(InspectFileDialog(seen, wxID_OK, file, &ui));
    std::string path;
    EXPECT_TRUE(FindBitmap("x.png", path));
    EXPECT_EQ(path, file);
    EXPECT_THAT(ui.log, ElementsAre("StopIdleProcessing", "Dialog", "StartIdleProcessing"));
    EXPECT_TRUE(ui.kinds.empty()); // no box
}

} // namespace
