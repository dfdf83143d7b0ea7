// The compile run: loading, the three passes, the checks between them, the
// library and assembler stages, the result list file and the final
// notification.
#pragma once

// True exactly when the run ends with notification 128.
bool CompileProgram();
bool RunPass();
void CompileLine();
void ResetPass();
void ClearSymbols();
void AddHardwareRegisters();
void DeclareSystemVariables();
void ReportRomOverflow();
bool PrependLibrary();
void MoveResultFiles();

// Notification codes of the run's outcome.
constexpr int kNotifySuccess = 128;
constexpr int kNotifyAssemblerError = 129;
constexpr int kNotifyError = 130;
