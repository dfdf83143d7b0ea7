// The assignment: any statement whose first word is no keyword or opcode.
#pragma once

// Compiles `target = ...` with the target's name in StatementKeyword.
void CompileAssignment();
