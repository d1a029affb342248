# Whether the compiler's long double is the x87 80-bit format: only there can the portable
# extended type be compared with the hardware (the differential test and the fuzz target).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
static_assert(LDBL_MANT_DIG == 64 && LDBL_MIN_EXP == -16381 && LDBL_MAX_EXP == 16384);
int main() { return 0; }
]=] TARDIMANCER_X87_LONG_DOUBLE)
