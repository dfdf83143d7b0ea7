// The compile run: loading, the three passes, the checks between them, the
// library and assembler stages, the result list file and the final
// notification.
//
// With startup.cpp this is the orchestrator, the only driver code that
// includes the subsystems above the driver. Every other include points one
// way: statements -> expressions -> asmout -> library -> driver -> platform
// (a folder may use any below it), and only platform/ talks to the system.
#pragma once
#include <string>
#include <vector>

// True exactly when the run ends with notification 128.
bool CompileProgram();
// Everything one compile builds, back to its state before the first pass:
// the settings and file names that the start-up read stay. The passes
// begin with ResetPass, which sets back what each pass builds anew.
void ResetCompileState();
bool RunPass();
void CompileLine();
void ResetPass();
void ClearSymbols();
void AddHardwareRegisters();
void DeclareSystemVariables();
void ReportRomOverflow();
bool PrependLibrary();
// Removes an earlier run's result files beside the input (.asm, .lst, .err,
// .hex, .cod), never the input itself.
void RemoveEarlierResults();
// Removes the earlier results and puts this run's files beside the input
// under its name. The hex and cod files go only when `compiled`: after a
// failure they are deleted, so that no image of a failed compile remains.
// Returns one line for each file that could not be put in place, and why.
std::vector<std::string> MoveResultFiles(bool compiled);

// Notification codes of the run's outcome.
constexpr int kNotifySuccess = 128;
constexpr int kNotifyAssemblerError = 129;
constexpr int kNotifyError = 130;
