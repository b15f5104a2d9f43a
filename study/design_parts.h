#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "study/batch.h"
#include "study/design.h"

// A design played in parts on other machines (python's vok_sim.distributed): each part plays
// some of the layout's points whole (PlayDesignPoints) and sends back their totals as bytes,
// which are taken up again unchanged and joined in the layout's order, so that the findings
// are those of the design played in one piece, to the last bit.

// The points' totals as bytes: per point its runs, then per figure the count, mean, sum of
// squared deviations, least and greatest, each 8 bytes little-endian.
std::string PackedTotals(std::span<const BatchTotals> totals);

// The totals back from the bytes; throws InputError naming `parameter` for bytes that are not
// whole points' totals.
std::vector<BatchTotals> UnpackedTotals(std::string_view bytes, const std::string& parameter);

// The points [first, first + count) of the plan's layout; throws InputError naming `parameter`
// where they are not all in it.
std::span<const DesignPoint> DesignPart(const DesignLayout& layout, std::int64_t first, std::int64_t count,
                                        const std::string& parameter);

// The design's result from its layout and the totals of all its points, in the layout's order;
// throws InputError naming `parameter` where they are more or fewer than its points.
DesignResult JoinedDesign(const DesignPlan& plan, std::vector<BatchTotals> totals,
                          const std::string& parameter);
