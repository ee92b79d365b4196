// Reads the user's preferences text, or the default text from the assets when there is none to
// read, and turns it into the tooltip and temporary file settings of the application object. The
// default text is also written out as the user's file, for later editing. Each line is split into
// key and value and handed to HandleCommand, and the tooltip settings reach wxWidgets only after
// the last line. The asset manager must be loaded before this runs.
#define APP_SOURCE "app/VaskAppPreferences"
// The preferences file: lines of a key and a value that the user may edit.
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <wx/tooltip.h>

#include "AppAssert.h"
#include "AssetManager.h"
#include "AtomicFile.h"
#include "VaskApp.h"
#include "VaskNumbers.h"
#include "VaskStrings.h"
#include "VaskText.h"

const char *const USERPREFFILE = "Preferences.txt";
const char *const DEFAULTPREFFILE = "DefaultUserPref.txt";

namespace {

std::string PreferencesPath()
{
    // An empty path means there is no per-user directory; reading and saving both check for it.
    const std::string dir = UserDataDirectory();
    return dir.empty() ? std::string() : dir + "/" + USERPREFFILE;
}

// Gives false for a blank value, and the callers then keep the setting they had. Words after the
// first are ignored.
bool FirstWord(const std::string &value, std::string &word)
{
    std::istringstream words(value);
    return bool(words >> word);
}

} // namespace

void VaskApp::ReadUserPreferences()
{
    std::string text;
    if (!LoadUserPreferences(text))
    {
        CreateDefaultUserPreferences(text);
        // Without a writable per-user directory the defaults still apply.
        SaveUserPreferences(text);
    }
    ParseUserPreferences(text);
    ApplyToolTipPreferences();
}

bool VaskApp::LoadUserPreferences(std::string &text)
{
    const std::string path = PreferencesPath();
    if (path.empty())
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool VaskApp::CreateDefaultUserPreferences(std::string &text)
{
    AppAssert(g_VaskAsset && g_VaskAsset->LoadText(DEFAULTPREFFILE, text));
    return true;
}

bool VaskApp::SaveUserPreferences(const std::string &text)
{
    const std::string path = PreferencesPath();
    // Only where no file is: one that exists but could not be read stays.
    if (!path.empty())
        AtomicFile::Write(path, text, AtomicFile::kKeepExisting);
    return true;
}

// Splits by hand into key, white space and the rest of the line: "  ToolTipDelay  500" gives the
// key "tooltipdelay" and the value "500".
bool VaskApp::ParseUserPreferences(const std::string &text)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then lies past the end
        // and the loop stops.
        if (end == std::string::npos)
            end = text.size();
        // The whole line is lowered, value included, so "TRUE" matches "true" and a temporary file
        // name is kept in lower case.
        const std::string line = ToLower(text.substr(start, end - start));
        start = end + 1;
        size_t i = 0;
        while (i < line.size() && IsWhiteSpaceByte(line[i]))
            ++i;
        if (i == line.size())
            continue;
        size_t keyEnd = i;
        while (keyEnd < line.size() && !IsWhiteSpaceByte(line[keyEnd]))
            ++keyEnd;
        const std::string key = line.substr(i, keyEnd - i);
        // Only a "#" standing alone starts a comment. "#note" is read as a key, which
        // HandleCommand does not know and passes over.
        if (key == "#")
            continue;
        size_t v = keyEnd;
        while (v < line.size() && IsWhiteSpaceByte(line[v]))
            ++v;
        HandleCommand(key, line.substr(v));
    }
    return true;
}

// Any first word other than "true" switches a flag off. When a key appears twice, the later line
// wins.
bool VaskApp::HandleCommand(const std::string &key, const std::string &value)
{
    std::string word;
    if (key == "tooltips")
    {
        if (FirstWord(value, word))
            m_toolTips = word == "true";
    }
    else if (key == "tooltipdelay")
    {
        double delay = 0;
        // A fraction is cut off, so 250.9 becomes 250; text that is no number, or not a finite
        // one, leaves the delay as it was.
        if (CReadDouble(value.c_str(), delay) > 0 && std::isfinite(delay))
        {
            const double whole = std::trunc(delay);
            // Beyond int the conversion is undefined: such a delay is not read.
            if (whole >= double(std::numeric_limits<int>::min()) && whole <= double(std::numeric_limits<int>::max()))
                m_toolTipDelay = int(whole);
        }
    }
    else if (key == "tempfile")
    {
        if (FirstWord(value, word))
            m_tempFile = word == "true";
    }
    else if (key == "tempfilename")
    {
        if (FirstWord(value, word))
            m_tempFileName = word;
    }
    // "language" is reserved; other keys mean nothing.
    return true;
}

void VaskApp::ApplyToolTipPreferences()
{
    wxToolTip::Enable(m_toolTips);
    if (m_toolTips)
        wxToolTip::SetDelay(m_toolTipDelay);
}
