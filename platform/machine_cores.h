#pragma once

// The cores of the machine the program runs on, at least 1: a study's threads by default.
// The browser's page has its own (web/browser_cores.cpp): a WebAssembly module without
// threads of its own is told 1 by the C++ library, whatever the machine has.
int MachineCores();
