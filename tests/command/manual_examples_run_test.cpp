// Every program the README and the manual show, found in the Markdown
// itself, compiled by kvc and, where it computes, run in gpsim: the
// documentation cannot drift from the code. A fenced block whose info
// string starts with `imc` is a program; the words after it say what it
// must do:
//
//   ```imc                          compiles
//   ```imc stop=DONE TOTAL=303 X=12  compiles, runs to DONE, leaves those values
//   ```imc refused=3                 is refused, with an error at line 3 (kvc's
//                                    or the assembler's)
//
// A value is decimal or 0x hexadecimal; its width is the type of the DF or
// ADF line that declares the name (a register: one byte). A new example in
// any docs/*.md file is run without a change here.
#include "support/simulator.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace manual_examples_run_test {

namespace {

struct Example {
    std::string where;  // file:line of the opening fence
    std::string program;
    std::map<std::string, std::string> words;  // key=value words of the info string
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The `imc` blocks of one Markdown file.
std::vector<Example> ExamplesOf(const std::string& path, const std::string& name) {
    std::vector<Example> examples;
    const std::vector<std::string> lines = ReadLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("```imc", 0) != 0) continue;
        std::istringstream info(lines[i].substr(3));
        std::string word;
        info >> word;
        if (word != "imc") continue;
        Example e;
        e.where = name + ":" + std::to_string(i + 1);
        while (info >> word) {
            const size_t eq = word.find('=');
            e.words[eq == std::string::npos ? word : word.substr(0, eq)] =
                eq == std::string::npos ? "" : word.substr(eq + 1);
        }
        for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) e.program += lines[i] + "\n";
        examples.push_back(e);
    }
    return examples;
}

std::vector<Example> AllExamples() {
    const std::string root = KVC_SOURCE_DIR;
    std::vector<Example> all = ExamplesOf(root + "/README.md", "README.md");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/docs"))
        if (entry.path().extension() == ".md") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::vector<Example> found = ExamplesOf(root + "/docs/" + file, "docs/" + file);
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

// The width of each name that a DF or ADF line declares, from its type.
std::map<std::string, int> DeclaredWidths(const std::string& program) {
    static const std::map<std::string, int> kWidths = {{"BYTE", 1}, {"WORD", 2}, {"DWORD", 4}, {"FLOAT", 4}};
    std::map<std::string, int> widths;
    std::istringstream lines(program);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, ',');) {
            const size_t first = field.find_first_not_of(" \t"), last = field.find_last_not_of(" \t\r");
            fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
        }
        if (fields.size() == 3 && kWidths.count(Upper(fields[2]))) widths[Upper(fields[0])] = kWidths.at(Upper(fields[2]));
    }
    return widths;
}

bool IsSetting(const std::string& key) { return key == "stop" || key == "refused"; }

void Check(const Example& e) {
    KvcWorkspace ws;
    const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {e.program});
    if (e.words.count("refused")) {
        EXPECT_EQ(p.run.exitStatus, 1);
        // kvc's own line, or the assembler's naming the program line.
        const std::string at = "Error at Line [" + e.words.at("refused") + "]\t",
                          assembler = "(program line " + e.words.at("refused") + ")";
        bool found = false;
        for (const std::string& line : p.resultList)
            found = found || line.rfind(at, 0) == 0 || line.find(assembler) != std::string::npos;
        EXPECT_TRUE(found) << "no error at line " << e.words.at("refused") << ": " << ReadFile(p.base + ".QRE");
        return;
    }
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE") << p.run.stderrText;
    if (!e.words.count("stop")) return;
    const std::map<std::string, int> widths = DeclaredWidths(e.program);
    std::vector<Variable> read;
    for (const auto& [name, value] : e.words)
        if (!IsSetting(name)) read.push_back({name, widths.count(Upper(name)) ? widths.at(Upper(name)) : 1});
    ASSERT_FALSE(read.empty()) << "a run with no value to check";
    const SimulationRun run = Simulation(p.base).RunTo(e.words.at("stop"), read);
    ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
    for (const auto& [name, value] : e.words) {
        if (IsSetting(name)) continue;
        EXPECT_EQ(run.Value(name), std::stoull(value, nullptr, 0)) << name;
    }
}

}  // namespace

TEST(ManualExamplesRun, EveryProgramOfTheDocumentationDoesWhatItsTextSays) {
    const std::vector<Example> examples = AllExamples();
    ASSERT_FALSE(examples.empty());
    for (const Example& e : examples) {
        SCOPED_TRACE(e.where);
        Check(e);
    }
}

}  // namespace manual_examples_run_test
