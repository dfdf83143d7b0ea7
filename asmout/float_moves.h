// Moves into and out of FLOAT values through the runtime conversion
// routines, and the loads and stores of the float accumulators QM_SV5 and
// QM_SV6. A member that calls a routine sets the routine's LibraryNeeded
// flag in every pass; the lines are written in pass 4 only.
//
// The routines' contracts: QM_U8_FLOAT takes a byte in W, QM_U16_FLOAT a
// word in QM_SV5/QM_SV5H, QM_INT32_FLOAT a signed and QM_U32_FLOAT an
// unsigned 32-bit integer in QM_SV5 to QM_SV5HHH; each leaves the float in
// QM_SV5 to QM_SV5HHH. QM_FLOAT_SIGN_32 takes a float there and leaves the
// integer truncated toward zero with its most significant byte in QM_SV5,
// then QM_SV5H, QM_SV5HH, and the least significant byte in W; QM_FLOAT_U32
// alike, with the values of 2^31 up to below 2^32 unsigned.
#pragma once
#include <cstdint>
#include <string>

void Move8ToFloat(const std::string& src, const std::string& dst);
void Move16ToFloat(const std::string& src, const std::string& dst);
void Move32ToFloat(const std::string& src, const std::string& dst);
void MoveBitToFloat(const std::string& src, uint8_t bit, const std::string& dst);
void MoveFloatTo8(const std::string& src, const std::string& dst);
void MoveFloatTo16(const std::string& src, const std::string& dst);
void MoveFloatTo32(const std::string& src, const std::string& dst);
void MoveFloatToBit(const std::string& src, const std::string& dst, uint8_t bit);

// A float into or out of an accumulator; nothing when the name is exactly
// the accumulator's.
void LoadSV5(const std::string& name);
void LoadSV6(const std::string& name);
void StoreSV5(const std::string& name);

// Integers and bits converted into QM_SV5, or into QM_SV6 by way of QM_SV5.
// A DWORD is unsigned.
void U8ToFloatSV5(const std::string& name);
void U16ToFloatSV5(const std::string& name);
void U32ToFloatSV5(const std::string& name);
void BitToFloatSV5(const std::string& name, uint8_t bit);
void U8ToFloatSV6(const std::string& name);
void U16ToFloatSV6(const std::string& name);
void U32ToFloatSV6(const std::string& name);
void BitToFloatSV6(const std::string& name, uint8_t bit);

// Stores of a QM_FLOAT_SIGN_32 result.
void StoreInt32ResultToW();
void StoreInt32ResultTo8(const std::string& name);
void StoreInt32ResultTo16(const std::string& name);
// Nothing for QM_SV5 itself: the result stays in the routine's layout.
void StoreInt32ResultTo32(const std::string& name);
void StoreInt32ResultToBit(const std::string& name, uint8_t bit);
