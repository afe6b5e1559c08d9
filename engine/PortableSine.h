// A sine of our own, the same bits on every platform: the C libraries' sines
// (glibc, mingw-w64's, musl's in the web module) differ in the last bit for
// some arguments, and a table built from them would differ by one here and
// there. This one is correctly rounded for arguments of magnitude up to
// 2^19 * pi / 2 (about 820000): the rounding to nearest of the exact sine,
// as glibc's sine returns for nearly every argument. Compile-time code only.
#pragma once

// The sine of x in radians; NaN for a NaN or an infinity. Beyond about
// 820000 in magnitude the argument's reduction loses accuracy and the result
// is only close.
double portableSin(double x);
