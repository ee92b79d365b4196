#pragma once
// A services object installed for a scope in GlobalUIServicesObject that
// records every box and answers from a list (then 0, "Ok"), and a way to
// answer the program's own message box from inside its modal loop.
#include <deque>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "UIServices.h"
#include "VaskMessageDialog.h"

class RecordingServices : public UIServices
{
public:
    struct Box
    {
        std::string message, caption;
        int kind;
    };
    RecordingServices() : previous_(GlobalUIServicesObject) { GlobalUIServicesObject = this; }
    ~RecordingServices() override { GlobalUIServicesObject = previous_; }

    void StartIdleProcessing() override {}
    void StopIdleProcessing() override {}
    int ShowDialog(std::string message, std::string caption, int kind, int, int) override
    {
        boxes.push_back({message, caption, kind});
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void SafeStartIdleProcessing() override {}
    void SafeStopIdleProcessing() override {}
    int SafeShowDialog(std::string m, std::string c, int k, int x, int y) override { return ShowDialog(m, c, k, x, y); }
    void DisplayCursor(int) override {}
    int GetCurrentCursor() override { return 0; }

    std::vector<Box> boxes;
    std::deque<int> answers;

private:
    UIServices *previous_;
};

// Presses a button of the next VaskMessageDialog once its modal loop runs,
// and records its caption and message.
struct BoxAnswer
{
    long style = 0;
    bool answered = false;
};

inline void AnswerNextBox(int result, BoxAnswer *seen = nullptr)
{
    wxTheApp->CallAfter([result, seen] {
        for (wxWindow *w : wxTopLevelWindows)
        {
            auto *box = dynamic_cast<VaskMessageDialog *>(w);
            if (!box || !box->IsModal())
                continue;
            if (seen)
            {
                seen->answered = true;
                seen->style = box->GetStyleBits();
            }
            switch (result)
            {
            case VMD_RESULT_YES:
                box->OnYesButton();
                break;
            case VMD_RESULT_NO:
                box->OnNoButton();
                break;
            case VMD_RESULT_CANCEL:
                box->OnCancelButton();
                break;
            default:
                box->OnOkButton();
                break;
            }
            return;
        }
        // The box is not up yet: try again on the next round.
        AnswerNextBox(result, seen);
    });
}
