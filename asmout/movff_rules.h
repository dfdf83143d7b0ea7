// Register-to-register byte moves: movff with its 4095 address limit, the
// switch to movffl on the extended core, the destinations movff must not
// write, the MOVFF errata fix of the extended core, and the aliases of
// inline assembly blocks.
#pragma once
#include "driver/banks.h"

#include <cstdint>
#include <string>

// PCL, TOSL, TOSH or TOSU.
bool IsPclOrTos(uint32_t address);
// The low byte equals that of one of the 15 indirect registers (INDFn,
// POSTINCn, POSTDECn, PREINCn, PLUSWn); RAM addresses can match too.
bool IsIndirectRegister(uint32_t address);

// One of the 15 indirect registers, at its own address.
bool IsIndirectRegisterAt(uint32_t address);

// "movff src,dst" + tail, by the rules above; `tail` is appended unchanged.
void AsmMovff(const std::string& src, const std::string& dst, const std::string& tail);
// A move the program writes itself (ASM#MOVFF, a movff line of inline
// assembly): false, after "outside MOVFF address range", when an address
// lies beyond what the move reaches (movffl's on the extended core),
// whatever check_movff says, since the assembler would keep its low bits
// with no more than a warning.
bool ProgramMoveReaches(const std::string& src, const std::string& dst);
// "movffl src,dst" + tail; an error on a core without movffl.
void AsmMovffl(const std::string& src, const std::string& dst, const std::string& tail);
