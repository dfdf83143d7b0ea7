/*
 * Runs gpasm for the PIC18F4520 with the output named after the source, so prog.asm yields
 * prog.hex and the returned path prog.lst.
 */
#include "support/assemble_source.h"

#include "platform/process.h"
#include "support/test_support.h"

#include <stdexcept>

std::string AssembleForTest(const std::string& sourcePath) {
    const std::string base = sourcePath.substr(0, sourcePath.rfind('.'));
    const ProcessResult run = RunProcess("/usr/bin/gpasm", "-p p18f4520 -o \"" + base + ".hex\" \"" + sourcePath + "\"");
    if (!run.started || run.exitCode != 0) throw std::runtime_error("gpasm failed on " + sourcePath);
    return base + ".lst";
}
