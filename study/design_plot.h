#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "study/design.h"
#include "study/design_report.h"
#include "study/sweep.h"
#include "study/sweep_panels.h"

// How a design study is shown, for every front end that draws one (media/design_plot.h, the
// page): described once here, drawn there. Its kind follows from the design:
// - one factor: the sweep's bands of the factor's approach against the factor's levels, so a
//   one-factor design on a Straight share looks like that approach's sweep;
// - the grid of two factors: a heatmap per figure, the first factor across (x), the second up
//   (y), each point a cell coloured by the figure's mean on a scale of that figure's own, skipped
//   combinations marked; with a limit, the frontier as a line over every map, and on the
//   limit's figure the undecided cells marked;
// - more factors, or a Latin hypercube of two or more: the effects, a row per figure and a
//   column per factor, each cell the factor's standardized regression coefficient and its 95%
//   interval on one scale, as the comparison draws its differences.
enum class DesignPlotKind { Bands, Heatmaps, Effects };
const char* DesignPlotKindName(DesignPlotKind kind);  // "bands", "heatmaps", "effects"

struct DesignBands {
  Approach approach;               // the factor's: the panels are its sweep's
  std::vector<int> levels;         // the played points' levels of the factor, rising
  std::vector<SweepPoint> points;  // at those levels
  std::vector<SweepPanel> panels;
  std::string xLabel;
};

// One point of a heatmap, or a combination the editor cannot make.
struct HeatCell {
  int column = 0, row = 0;  // indices into the maps' levels across (x) and up (y)
  bool skipped = false;
  std::optional<double> mean, low, high;  // the figure's mean and its 95% interval
  std::optional<Rgb> colour;              // none where skipped or no run has the figure
  bool undecided = false;                 // on the limit's figure: the interval holds the limit
  std::string text;                       // what the cell says when pointed at
};

struct DesignHeatmap {
  int figure = 0;
  std::string title;         // "W_fall_back (vehicles)"
  double low = 0, high = 1;  // the colour scale's ends: the least and greatest mean
  // What the colour key says at its ends and between: "0.00", "98.31", "vehicles".
  std::string lowText, highText, unit;
  bool limited = false;         // the limit's figure
  std::vector<HeatCell> cells;  // column by column, rows rising within
};

struct DesignHeatmaps {
  std::string xLabel, yLabel;         // the first factor's and the second's, with their units
  std::vector<int> xLevels, yLevels;  // rising
  std::vector<DesignHeatmap> maps;    // the limit's figure first, then the figures' order
  // With a limit: the frontier as a line over the cells, in cell units from the maps' lower
  // left corner (x from 0 to xLevels' count, y from 0 to yLevels'), a step at the top edge
  // of each column's furthest cell within the limit, at the bottom where none is; empty
  // without a limit.
  std::vector<std::pair<double, double>> frontier;
  std::string frontierLabel;  // what the line is, for the legend; empty without a limit
};

struct EffectCell {
  std::optional<double> src, low, high;
  bool significant = false;  // the interval leaves out zero
  std::string text;          // what the cell says when pointed at
};

struct EffectRow {
  int figure = 0;
  std::string name, fit;          // fit: "R² 0.93"
  std::vector<EffectCell> cells;  // in the factors' order
};

struct DesignEffectsPlot {
  std::vector<std::string> factors;  // the columns' headings: the factors' names
  double reach = 1;                  // every cell's scale runs from -reach to +reach
  std::string axisLabel;
  std::vector<EffectRow> rows;  // the figures' order
};

struct DesignPlot {
  DesignPlotKind kind = DesignPlotKind::Effects;
  std::string title, key;
  std::vector<std::string> notes;  // skipped combinations, figures not drawn, how far a fit goes
  DesignBands bands;               // the one of the plot's kind is filled
  DesignHeatmaps heatmaps;
  DesignEffectsPlot effects;
};
DesignPlot DescribeDesignPlot(const DesignPlan& plan, const DesignFindings& findings);

// The colours of the heatmaps' scale, least mean first; a value between two is mixed.
inline constexpr Rgb kHeatScale[] = {
    {68, 1, 84}, {59, 82, 139}, {33, 145, 140}, {94, 201, 98}, {253, 231, 37}};
// A skipped cell, its cross, the frontier's line, and the mark of an undecided cell.
inline constexpr Rgb kSkippedCell{225, 225, 225}, kSkippedCross{150, 150, 150}, kFrontierLine{220, 20, 60},
    kUndecidedMark{255, 255, 255};
// The colour of `value` on the scale from `low` to `high`.
Rgb HeatColour(double value, double low, double high);

// The description as the page takes it:
// {"kind": "bands" | "heatmaps" | "effects", "title", "key", "notes": [text],
//  "colours": {"note": "#rrggbb"}, and the one member of the kind:
//  "bands": {"x_label", "band_note", "panels": [{"title", "unit", "range": [low, high],
//    "series": [{"label", "colour", "points": [{"share", "mean", "sd", "title"}]}]}]}
//    (with the top level's "title" and "colours", the sweep's very shape: "share" is the
//    factor's level),
//  "heatmaps": {"x_label", "y_label", "x_levels": [..], "y_levels": [..],
//    "scale": ["#rrggbb", ...] (least first),
//    "colours": {"skipped", "cross", "frontier", "undecided"},
//    "frontier": null or {"label", "line": [[x, y], ...]} (cell units from the lower left),
//    "maps": [{"figure", "title", "low", "high", "low_text", "high_text", "unit", "limited",
//      "cells": [{"x", "y", "skipped", "mean", "ci95": [low, high], "colour" (null where
//      none), "undecided", "text"}]}]},
//  "effects": {"factors": [name], "reach", "axis_label",
//    "colours": {"significant", "not_significant", "open", "zero"},
//    "rows": [{"figure", "name", "fit", "cells": [{"src", "ci95": [low, high], "significant",
//      "text"}]}]}}
// with null for a number there is none of.
nlohmann::ordered_json DesignPlotJson(const DesignPlot& plot);
