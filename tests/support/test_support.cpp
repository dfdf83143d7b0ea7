#include "driver/program_facts.h"
#include "support/test_support.h"

#include "asmout/asm_state.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/literals.h"
#include "driver/messenger.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "expressions/expression_state.h"
#include "library/routine_flags.h"
#include "platform/text_list.h"
#include "statements/statement_state.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

TempDir::TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvc-test.XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ReadLines(const std::string& path) {
    TextList lines;
    LoadTextList(path, lines);
    return lines;
}

bool ProcessGone(int pid, int waitMs) {
    for (int waited = 0;; waited += 10) {
        const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        if (stat.empty() || (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z'))
            return true;
        if (waited >= waitMs) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ResetCompilerState() {
    Config = Settings();
    Files = FileNames();
    Driver = DriverState();
    Line = CurrentLine();
    Symbols = SymbolState();
    CurrentOperand = CurrentOperandRecord();
    SymbolTable.SetSize(30000);
    Device = DeviceFacts();
    Stmt = StatementState();
    Program = ProgramFacts();
    Asm = AsmState();
    Literal = LiteralResults();
    Expr = ExpressionState();
    LibraryNeeded.fill(0);
    IdeMessenger = TQMMessage();
}

void LoadProgramLines(const std::vector<std::string>& lines) {
    Driver.SourceLines = lines;
    Driver.SourceLines.push_back("");
    Driver.SourceLineCount = static_cast<uint32_t>(Driver.SourceLines.size());
    Driver.SourceLineIndex = 0;
    FetchLine();
    Line.LinePos = 0;
}
