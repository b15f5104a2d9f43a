#pragma once

// Logarithms and exponentials made only of operations IEEE 754 rounds exactly (+, -, *, /,
// frexp, ldexp of 1, nearbyint), so that x86 and the page's WebAssembly get the same bits. The
// standard libraries' own functions are good to an ulp or so, but not the same ulp, and a
// p-value or an interval must read the same in the page as on the command line.
// Each is good to about two ulps over the ranges the t distribution needs.

// ln x for finite x > 0.
double PortableLog(double x);

// ln(1 + y) for y > -1, precise for tiny y.
double PortableLog1p(double y);

// e^x; 0 below about -745 and infinity above about 709.8, as a double holds.
double PortableExp(double x);
