/*
 * Defines the single ProgramFacts record that the stages share.
 */
#include "driver/program_facts.h"

ProgramFacts Program;
