// SIGNEDTOREAL_08/16/32 and REALTOSIGNED_08/16/32: a signed byte, word or
// dword to a FLOAT and back, through the conversion routines. The float
// lies in QM_SV5; a copy to or from a side named exactly QM_SV5 is left
// out. The integer from QM_FLOAT_SIGN_32 (truncated toward zero, most
// significant byte first, its low byte also in W) keeps only the bytes
// the destination holds.
#include "asmout/byte_moves.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "expressions/signed_maths.h"
#include "library/routine_flags.h"

namespace {

// The routine takes its argument where `load` puts it and leaves its result
// where `store` finds it.
struct Conversion {
    Routine routine;
    const char* name;
    void (*load)(const std::string& source);
    void (*store)(const std::string& destination);
};

// QM_S8_FLOAT takes the byte in W, QM_S16_FLOAT the word in QM_SV5 (both
// extend its sign themselves), QM_INT32_FLOAT the dword in QM_SV5.
const Conversion kSignedToReal08{QM_S8_FLOAT, "QM_S8_FLOAT", MoveToW, StoreSV5};
const Conversion kSignedToReal16{QM_S16_FLOAT, "QM_S16_FLOAT", [](const std::string& s) { Move16(s, "QM_SV5"); },
                                 StoreSV5};
const Conversion kSignedToReal32{QM_INT32_FLOAT, "QM_INT32_FLOAT", LoadSV5, StoreSV5};
const Conversion kRealToSigned08{QM_FLOAT_SIGN_32, "QM_FLOAT_SIGN_32", LoadSV5, StoreInt32ResultTo8};
const Conversion kRealToSigned16{QM_FLOAT_SIGN_32, "QM_FLOAT_SIGN_32", LoadSV5, StoreInt32ResultTo16};
const Conversion kRealToSigned32{QM_FLOAT_SIGN_32, "QM_FLOAT_SIGN_32", LoadSV5, StoreInt32ResultTo32};

void Convert(const Conversion& c, const std::string& source, const std::string& destination) {
    LibraryNeeded[c.routine] = 1;
    c.load(source);
    CallRoutine(c.name);
    c.store(destination);
}

}  // namespace

void SignedToReal_08(const std::string& s, const std::string& d) { Convert(kSignedToReal08, s, d); }
void SignedToReal_16(const std::string& s, const std::string& d) { Convert(kSignedToReal16, s, d); }
void SignedToReal_32(const std::string& s, const std::string& d) { Convert(kSignedToReal32, s, d); }
void RealToSigned_08(const std::string& s, const std::string& d) { Convert(kRealToSigned08, s, d); }
void RealToSigned_16(const std::string& s, const std::string& d) { Convert(kRealToSigned16, s, d); }
void RealToSigned_32(const std::string& s, const std::string& d) { Convert(kRealToSigned32, s, d); }
