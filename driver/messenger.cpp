/*
 * Tells the front end's window how far the compile has come and what happened. Constructing the
 * global object obtains the two message numbers and the window handle from the command line. A
 * zero message number or handle makes Progress and Notify return without sending. SetTotal has to
 * precede Progress for percentages to fit the job, since the total starts at 100.
 */
#include "driver/messenger.h"

#include "driver/settings.h"
#include "platform/application.h"
#include "platform/ini_file.h"

#include <string>

TQMMessage IdeMessenger;

TQMMessage::TQMMessage() {
    RegisterMessages();
    ReadWindowHandle();
}

void TQMMessage::RegisterMessages() {
    progressMsg_ = RegisterWindowMessageA("QM_Progress_27092005");
    notifyMsg_ = RegisterWindowMessageA("QM_Notify_27092005");
}

// The handle follows "-win" in the same argument: -win1234 or -win$4D2.
bool ReadWindowHandleArgument(const std::string& arg, int& handle) {
    handle = 0;
    if (arg.compare(0, 4, "-win") != 0) return false;
    const std::string rest = arg.substr(4);
    // An x is refused before conversion, so -win0x4D2 gives no handle.
    return !rest.empty() && rest.find_first_of("xX") == std::string::npos && TryStrToInt(rest, handle);
}

void TQMMessage::ReadWindowHandle() {
    ideWindow_ = 0;
    for (int i = 0; i <= ParamCount(); ++i) {
        std::string arg = ParamStr(i);
        if (arg.compare(0, 4, "-win") != 0) continue;
        int value;
        // The first -win argument decides: if malformed it gives 0, and later ones are not tried.
        ideWindow_ = ReadWindowHandleArgument(arg, value) ? value : 0;
        return;
    }
}

void TQMMessage::SetTotal(int32_t n) {
    // Ignoring zero and negative totals keeps the division in Percent valid.
    if (n > 0) total_ = n;
}

// Computed as the front end expects it, in 80-bit extended precision: 100 / total,
// rounded, times the position, rounded again, then truncated. With a total
// of 97, position 97 gives 99.
int32_t TQMMessage::Percent(int32_t pos) const {
    // volatile makes each step a stored value, so the two roundings stay separate.
    volatile long double step = 100.0L / static_cast<long double>(total_);
    volatile long double product = step * static_cast<long double>(pos);
    return static_cast<int32_t>(product);
}

void TQMMessage::Progress(int32_t wParam, int32_t pos) {
    if (progressMsg_ == 0 || ideWindow_ == 0) return;
    int32_t percent = Percent(pos);
    // With a total of 300, positions 4 and 5 both give 1, sent once; an initial 0 is not sent.
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    SendMessageA(ideWindow_, progressMsg_, wParam, percent);
}

const char* NotifyLabel(int32_t code) {
    switch (code) {
    case 1:
    case 2:
    case 3: return " (compiler pass)";
    case 4: return " (optimizer pass)";
    case 5: return " (assembler pass)";
    case 128: return " (compiled OK)";
    case 129: return " (assembler error)";
    case 130: return " (compiler error)";
    default: return "";
    }
}

void TQMMessage::Notify(int32_t code, int32_t lParam) {
    if (notifyMsg_ == 0 || ideWindow_ == 0) return;
    const std::string number = std::to_string(code);
    if (Config.ShowNotify >= 1)
        MessageBoxA(ideWindow_, "sending IDE notify message " + number + NotifyLabel(code), ApplicationTitle);
    SendMessageA(ideWindow_, notifyMsg_, code, lParam);
    if (Config.ShowNotify >= 2)
        MessageBoxA(ideWindow_, "IDE notify message " + number + " processed" + NotifyLabel(code),
                    ApplicationTitle);
}
