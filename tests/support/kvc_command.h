// Runs the kvc command the way a front end does: in a workspace of its own
// (a copy of the compiler with its own settings file and assembler), with a
// recording front end on the -win channel.
#pragma once
#include "support/test_support.h"

#include <functional>
#include <string>
#include <vector>

struct KvcResult {
    int exitStatus = -1;           // 128 + the signal when a signal killed it
    bool killedBySignal = false;   // it did not exit by itself
    std::vector<std::string> messages;  // "<name> <wParam> <lParam>" per message
    std::string stderrText;

    // The notification codes received, in order.
    std::vector<int> Notifications() const;
};

// A kvc that has been started and not yet waited for.
struct KvcProcess {
    int pid = -1;
    int channel = -1;  // the front end's end of the channel, or -1
    int errors = -1;   // the read end of kvc's stderr
};

class KvcWorkspace {
public:
    // Copies build/kvc, build/mpasmx and the device database into a fresh
    // directory and writes `settings` as its kvc.ini.
    explicit KvcWorkspace(const std::string& settings = "");

    const TempDir& dir() const { return dir_; }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    std::string kvc() const { return dir_ / "kvc"; }

    // Writes kvc.ini: `settings`, then the build's device directory as the
    // includes directory, which settings that name their own override.
    void WriteSettings(const std::string& settings);
    // Installs a shell script as the assembler (mpasmx) of the workspace.
    void InstallAssemblerScript(const std::string& script);
    // Writes a program as a container file plus its companion file.
    void WriteProgram(const std::string& name, const std::string& text,
                      const std::string& companion = "MAXRAM=1536\nMAXROM=32768\n");

    // Runs kvc with `args`; with a front end, "-win<fd>" replaces an argument
    // "-win{fd}" or is added at the end. `onMessage`, when given, sees each
    // message while kvc waits for the answer. With `hangUpAt`, the front end
    // closes its end of the channel on the first message that starts so,
    // without answering it. Runs in other threads may go on at the same time.
    KvcResult Run(const std::vector<std::string>& args, bool withFrontEnd = true,
                  const std::function<void(const std::string&)>& onMessage = nullptr,
                  const std::string& hangUpAt = "") const;

    // Run in two halves, for a test that acts on the running kvc: Start
    // begins it (in `cwd` when given), Finish serves the front end and
    // waits for it to end.
    KvcProcess Start(const std::vector<std::string>& args, bool withFrontEnd = true,
                     const std::string& cwd = "") const;
    static KvcResult Finish(const KvcProcess& process,
                            const std::function<void(const std::string&)>& onMessage = nullptr,
                            const std::string& hangUpAt = "");

private:
    TempDir dir_;
};

// A program whose variable RESULT ends up holding `value`, with `padding`
// further instructions so that no two programs have the same size, and a
// call and a jump for the listing stage to size; it stops at DONE.
std::string ValueProgram(int value, int padding);

struct Compiled {
    KvcResult run;
    std::string base;  // the input's path without extension
};

// Writes `program` (in the container, with its companion file) at
// `relative` in the workspace and compiles it there with a front end.
Compiled CompileAt(const KvcWorkspace& ws, const std::string& relative, const std::string& program,
                   const std::string& hangUpAt = "");
