// The registers that a piece of generated code can write, read from the
// assembled listing: every instruction reachable from the piece's first
// address, on every path (both ways of each skip and conditional branch),
// until the piece's end, with the runtime routines it calls or jumps to
// followed to their returns. An interrupt handler that runs the piece must
// give the interrupted code back each of these registers.
//
//   const ListedProgram program = ReadListedProgram("prog.lst");
//   std::set<uint32_t> written = RegistersWritten(program, start, end, programStart);
//
// What counts as written (18F4520 addresses; the access bank splits at
// 0x80):
// - the file operand of an instruction that stores into it (a destination
//   bit of f, clrf, setf, negf, movwf, bcf, bsf, btg), the destination of
//   movff, a banked operand at the full address its source text names
//   (the bank checker, which every compiled test program passes, makes
//   sure that BSR holds that bank);
// - PRODL and PRODH by mullw and mulwf, FSRn by lfsr, TABLAT by tblrd,
//   TBLPTR (L, H, U) by a table read or write that steps it;
// - FSRn (L and H) by any access, read or write, through POSTINCn,
//   POSTDECn or PREINCn; PCLATH and PCLATU by any access to PCL;
// - not the memory that an indirect register (INDFn, POSTINCn, ...)
//   reaches, which is the program's own, nor PCL (a computed jump, after
//   which the table that follows it is read on), nor the return stack.
// `movf f,1` writes f back unchanged and does not count; nor do W as an
// instruction's destination, the flags in STATUS and movlb's BSR, which
// every handler gives back anyway (a store into WREG, STATUS or BSR as a
// file register counts).
#pragma once
#include "support/listed_code.h"

#include <cstdint>
#include <set>

// The piece is [start, end). Below `programStart` lie the vectors and the
// runtime routines, whose code is followed wherever the piece calls or
// jumps into it; a path that reaches any other address at or above
// `programStart` has left the piece and ends there. An empty piece writes
// nothing. Throws when a path reaches an address that holds no
// instruction, or a jump whose target the listing does not resolve.
std::set<uint32_t> RegistersWritten(const ListedProgram& program, uint32_t start, uint32_t end,
                                    uint32_t programStart);

// The registers one instruction writes, as above.
std::set<uint32_t> InstructionWrites(const ListedProgram& program, const ListedInstruction& ins);
