#pragma once

// Steps and decimals of a plot's scales, from exact operations alone (no log10 or pow, which C
// libraries round apart), so that the page describes a plot as the PNG draws it.

// A tick step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks over `span`.
double NiceStep(double span, int ticks);

// The decimals that show a positive `step` as at least one unit of its last place: 0 for a step
// of 1 or more, 2 for 0.05 or 0.01, as ceil(-log10(step)).
int DecimalsFor(double step);
