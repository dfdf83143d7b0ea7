#include "platform/application.h"

#include "platform/window_messages.h"

#include <ctime>
#include <vector>

const char* const ApplicationTitle = "QuillmereKVC";

static std::vector<std::string>& Arguments() {
    static std::vector<std::string> args;
    return args;
}

void SetCommandLine(int argc, char** argv) {
    Arguments().assign(argv, argv + argc);
}

int ParamCount() {
    return Arguments().empty() ? 0 : static_cast<int>(Arguments().size()) - 1;
}

std::string ParamStr(int index) {
    if (index < 0 || index >= static_cast<int>(Arguments().size())) return "";
    return Arguments()[index];
}

void ShowMessage(const std::string& text) { MessageBoxA(0, text, ApplicationTitle); }

std::string ShortDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}
