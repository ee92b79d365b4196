// libVaskOhNo: message boxes, the "Find Bitmap" dialog and path helpers.
#include "VaskOhNo.h"

#include <cstdlib>

#include <wx/defs.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
// The generic message dialog's header needs wx/msgdlg.h before it.
#include <wx/generic/msgdlgg.h>

// Shows message boxes and a file chooser, and rewrites paths in place. The warning and error
// functions all end in ShowMessageBox, which uses the services in GlobalUIServicesObject or, while
// that pointer is null, a modal dialog of its own; the error functions then exit the process. The
// pointer is read afresh at each use, so installing or removing services takes effect at the next
// call. Callers pass UTF-8, which ToWx and FromWx convert at the wx calls.
UIServices *GlobalUIServicesObject = nullptr;

namespace {

wxString ToWx(const std::string &s)
{
    return wxString::FromUTF8(s.data(), s.size());
}

std::string FromWx(const wxString &s)
{
    // The named buffer keeps the converted bytes alive while both data() and length() are read
    // from it.
    const wxScopedCharBuffer buf = s.utf8_str();
    return std::string(buf.data(), buf.length());
}

// Step one of both boxes: through the installed services, else the generic dialog.
void ShowMessageBox(const std::string &caption, const std::string &message)
{
    if (UIServices *ui = GlobalUIServicesObject)
    {
        // ShowDialog takes the message before the caption, the reverse of this function's order.
        ui->ShowDialog(message, caption, 0, -1, -1);
        return;
    }
    wxGenericMessageDialog *dlg =
        new wxGenericMessageDialog(nullptr, ToWx(message), ToWx(caption), wxOK | wxCENTRE, wxDefaultPosition);
    dlg->ShowModal();
    dlg->Destroy();
}

} // namespace

void WarningMessage(const std::string &caption, const std::string &message)
{
    VaskWarningMessage(caption, message);
}

void VaskWarningMessage(const std::string &caption, const std::string &message)
{
    ShowMessageBox(caption, message);
}

void ErrorMessage(const std::string &caption, const std::string &message)
{
    VaskErrorMessage(caption, message);
}

void FatalError(const std::string &caption, const std::string &message)
{
    VaskErrorMessage(caption, message);
}

void VaskErrorMessage(const std::string &caption, const std::string &message)
{
    ShowMessageBox(caption, message);
    // The string as first argument selects the silent overload, not the C library's dprintf, which
    // takes a file descriptor.
    dprintf("VaskErrorMessage (VaskOhNo) is exiting the process in response to a critical failure.\n"
            "Sorry it didn't work out, Bye.\n:");
    exit(-1);
}

bool FindBitmap(const std::string &name, std::string &path)
{
    if (UIServices *ui = GlobalUIServicesObject)
        ui->StopIdleProcessing();

    bool result = false;
    wxFileDialog *dlg = new wxFileDialog(nullptr, "Find Bitmap", wxEmptyString, ToWx(name), "All files|*.*",
                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition);
    if (dlg->ShowModal() == wxID_OK)
    {
        path = FromWx(dlg->GetPath());
        result = true;
    }
    dlg->Hide();
    dlg->Destroy();

    // Reached after OK and cancel alike, so that a stopped idle processing is started again.
    if (UIServices *ui = GlobalUIServicesObject)
        ui->StartIdleProcessing();
    return result;
}

bool EnsureFullPath(std::string &path)
{
    const wxString p = ToWx(path);
    if (wxIsAbsolutePath(p))
        return false;
    // With cwd "/home/u", "a.png" becomes "/home/u/a.png"; "../a.png" becomes "/home/u/../a.png",
    // since nothing is normalised.
    path = FromWx(wxGetCwd()) + "/" + path;
    return true;
}

bool StripPathAway(std::string &path)
{
    const wxString p = ToWx(path);
    if (!wxIsAbsolutePath(p))
        return false;
    // "/maps/rock.png" becomes "rock.png", while the relative "maps/rock.png" was left whole
    // above.
    path = FromWx(wxFileNameFromPath(p));
    return true;
}
