#pragma once

#include <nlohmann/json.hpp>

// The table of figures as JSON, for the front ends that read it whole (Python's FIGURE_INFO,
// the page's tables and plots): [{"name", "unit", "kind", "meaning", "whole", "decimals",
// "least", "most", "step"}, ...] in the order of the batch's columns.
nlohmann::ordered_json FigureTableJson();
