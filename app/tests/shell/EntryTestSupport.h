#pragma once
// Shared parts of the entry tests: the main window recording what it is
// asked to show, byte readers over a record, and a core swapped in for
// a scope.
#include <clocale>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>

#include "MainBUIFrame.h"
#include "ShellTestSupport.h"
#include "VaskEdit.h"
#include "VaskStatusWidget.h"
#include "VaskStream.h"

// The main window, shown, that also keeps every status text and percentage
// and counts the idle starts and stops it is asked for.
class RecordingShell : public MainBUIFrame
{
public:
    RecordingShell() : MainBUIFrame(nullptr, "entries", wxPoint(0, 0), BUIAppSize, wxNO_BORDER)
    {
        Show();
        Pump(3);
    }
    void StatusMessage(wxString text) override
    {
        messages.push_back(text.utf8_string());
        MainBUIFrame::StatusMessage(text);
    }
    void StatusPrecentage(float percent) override
    {
        percents.push_back(percent);
        MainBUIFrame::StatusPrecentage(percent);
    }
    void DoStartIdleProcessing() override
    {
        ++starts;
        connected = true;
        MainBUIFrame::DoStartIdleProcessing();
    }
    void DoStopIdleProcessing() override
    {
        ++stops;
        connected = false;
        MainBUIFrame::DoStopIdleProcessing();
    }
    // The text the status area shows.
    std::string GetStatusText()
    {
        std::string text;
        GetStatusWidget()->GetMessageField().GetText(text);
        return text;
    }
    bool IdleConnected() const { return connected; }

    std::vector<std::string> messages;
    std::vector<float> percents;
    int starts = 0, stops = 0;
    bool connected = false;
};

// The bytes a save writes.
template <class Record>
std::string SavedBytes(Record &record)
{
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    VaskOutputStream out(bytes);
    EXPECT_TRUE(record.SaveEntryData(out));
    return bytes.str();
}

// Reads stored values at a running offset.
struct ByteReader
{
    const std::string &bytes;
    size_t at = 0;
    template <class T>
    T Take()
    {
        T v{};
        EXPECT_LE(at + sizeof(T), bytes.size());
        if (at + sizeof(T) <= bytes.size())
            std::memcpy(&v, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return v;
    }
    std::string String()
    {
        const uint32_t n = Take<uint32_t>();
        std::string s = bytes.substr(at, n);
        at += n;
        return s;
    }
};

// A 100 x 100 picture whose every byte depends on its place.
inline wxImage *PatternThumbnail(int w = 100, int h = 100)
{
    auto *image = new wxImage(w, h, false);
    unsigned char *p = image->GetData();
    for (int i = 0; i < w * h * 3; ++i)
        p[i] = static_cast<unsigned char>(i * 7 + i / 300);
    return image;
}

// Numbers under a comma-decimal locale for a scope (when the system has it).
class CommaLocale
{
public:
    CommaLocale()
    {
        const char *old = std::setlocale(LC_NUMERIC, nullptr);
        old_ = old ? old : "C";
        ok_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};
