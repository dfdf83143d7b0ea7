// What the compiler asks of its application framework: the command line,
// the title, the simple message box and the processing of pending
// messages (there are none on Linux).
#pragma once
#include <string>

void SetCommandLine(int argc, char** argv);
int ParamCount();                    // number of arguments after the program
std::string ParamStr(int index);     // 0 is the program; "" when out of range

extern const char* const ApplicationTitle;

void ShowMessage(const std::string& text);  // the framework's simple box

inline void ProcessMessages() {}

// Today's date in the short form the compiler writes into file headers.
std::string ShortDateText();
