// The program that compiles the test programs' precompiled headers once, for them all to reuse
// (tests/CMakeLists.txt); it has no tests of its own and is never run.
