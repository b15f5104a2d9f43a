// The floor of the start-up benchmark: a C++ program that only prints "hello", so that what
// vok-sim takes to start is measured against what any C++ program takes on the same machine.
#include <iostream>

int main() { std::cout << "hello\n"; }
