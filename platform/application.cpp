#include "platform/application.h"

#include "platform/window_messages.h"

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
