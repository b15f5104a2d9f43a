#pragma once

#include "study/batch.h"

// The figures of the plan's runs, one row of kFigureCount after the other, in memory from
// malloc that the caller frees: the block a worker hands the page as it is.
double* BlockRows(const BatchPlan& plan);
