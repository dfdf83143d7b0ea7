// Helpers shared by the tests: temporary directories, files, and a clean
// compiler state for unit tests.
#pragma once
#include <string>
#include <vector>

// A private temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);  // "" when missing
bool Exists(const std::string& path);
std::vector<std::string> ReadLines(const std::string& path);  // CR LF or LF

// True when the process `pid` has ended (a zombie counts as ended: whoever
// adopted it may not reap it at once), waiting up to `waitMs` for it. The
// wait returns as soon as the process is gone; its bound only keeps a
// process that stays from holding the test until the runner's timeout, so
// it is far beyond what a loaded machine needs.
bool ProcessGone(int pid, int waitMs = 60000);

// Puts every process-wide table and variable of the compiler back to the
// state of a fresh process.
void ResetCompilerState();

// Loads `lines` as the program (SourceLines) and makes line 0 current.
void LoadProgramLines(const std::vector<std::string>& lines);
