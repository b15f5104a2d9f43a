/*
 * Takes the C++ library's hardware thread count, raising its 0 for unknown to 1.
 */
#include "platform/machine_cores.h"

#include <algorithm>
#include <thread>

int MachineCores() { return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1); }
