// Window messages to the front end. The front end hands the compiler one
// end of a socket as its "window handle" (a file descriptor); each message
// is one line "<message name> <wParam> <lParam>\n", and the call waits for
// the front end's answer, one line holding a decimal number.
#pragma once
#include <cstdint>
#include <string>

using WindowHandle = int32_t;

// A stable non-zero number for a message name (0xC000-0xFFFF).
uint32_t RegisterWindowMessageA(const std::string& name);

// Sends a registered message and returns the front end's answer. Returns 0
// at once for a descriptor of 0, 1 or 2, a descriptor that is not open, an
// unregistered message, a peer that has closed, or an answer that is not a
// number.
long SendMessageA(WindowHandle window, uint32_t message, long wParam, long lParam);

// A message box never waits here: it is one line "caption: text" on stderr.
void MessageBoxA(WindowHandle owner, const std::string& text, const std::string& caption);
