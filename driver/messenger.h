// Progress and notifications to the front end's window.
#pragma once
#include "platform/window_messages.h"

#include <cstdint>
#include <string>

class TQMMessage {
public:
    TQMMessage();  // registers the two messages and reads -win<handle>

    void SetTotal(int32_t n);
    void Progress(int32_t wParam, int32_t pos);
    void Notify(int32_t code, int32_t lParam = 0);

    WindowHandle Window() const { return ideWindow_; }
    // The whole percentage that Progress sends for a position.
    int32_t Percent(int32_t pos) const;

private:
    void RegisterMessages();
    void ReadWindowHandle();

    uint32_t progressMsg_ = 0;
    uint32_t notifyMsg_ = 0;
    int32_t total_ = 100;
    int32_t lastPercent_ = 0;
    WindowHandle ideWindow_ = 0;
};

extern TQMMessage IdeMessenger;

// Whether an argument is -win<handle>, the handle a number (decimal, or
// hexadecimal after `$`); the handle, else 0.
bool ReadWindowHandleArgument(const std::string& arg, int& handle);

// The label of a notification code in the diagnostic boxes.
const char* NotifyLabel(int32_t code);
