#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "request/given_value.h"
#include "request/parameter.h"
#include "request/value_reading.h"
#include "sim/movement_mix.h"

// The studies a front end offers, in the order it offers them: the name its command has, a
// title and a line on what it finds, its request's parameters, and which of them a window's
// mix editors stand for when it is left out (a panel beside the editors).
struct StudyKind {
  std::string_view name;
  std::string_view title;
  std::string_view about;
  const Parameters& (*parameters)();
  std::string_view windowMixesKey;
  // The parameter whose items a form takes one a line, as they hold commas and colons of their
  // own (a design's factors, "W.straight=0,20,50"); a line's words apart by spaces are items
  // too. Empty for none.
  std::string_view linesKey;
  // The parameter whose items a form takes one a line, each line one item whatever words it
  // holds: a scenario B a line, as one --b, its approaches apart by commas or spaces
  // ("W=60/20/13,S=50/20/10"). Empty for none.
  std::string_view wholeLinesKey;

  // Whether a form's field for `key` takes its items one a line, a box of lines.
  bool TakesLines(std::string_view key) const {
    return !key.empty() && (key == linesKey || key == wholeLinesKey);
  }
  // Whether each line of that field is one item, its spaces its own.
  bool WholeLines(std::string_view key) const { return !key.empty() && key == wholeLinesKey; }
  // Whether a form's field for `key` keeps its commas: a field of lines does.
  bool HoldsCommas(std::string_view key) const { return TakesLines(key); }
};
std::span<const StudyKind> StudyKinds();

// The study `given` names; InputError naming it for any other text.
const StudyKind& StudyNamed(const GivenParameter& given);

// The mixes a window's editors give a study that leaves its window-mixes parameter out: every
// approach's, but in a sweep the approach varied and in a design each approach whose Straight
// share is a factor, whose mix follows the shares. Empty where the parameter is given.
// `arguments` are the study's as given: options not yet readable leave every mix in, and the
// study's reading refuses them.
std::vector<std::pair<Approach, MovementMix>> WindowMixesFor(const StudyKind& study,
                                                             const Arguments& arguments,
                                                             const MixSet& window);

// What a form shows of a parameter: its name in words, a short hint of its default, a tip
// with its meaning and default, and whether it must be given (the mark beside it and what
// the mark means).
struct ParameterForm {
  std::string label, hint, tip;
  bool required = false;
};
// `spell` spells the keys the meaning mentions.
ParameterForm FormOf(const Parameter& parameter, const StudyKind& study,
                     const std::function<std::string(std::string_view key)>& spell);
// A form's field of whole lines says so at the end of its tip: a further item is a further line.
inline constexpr std::string_view kWholeLinesMeaning = "one a line";
inline constexpr std::string_view kRequiredMark = "*";
inline constexpr std::string_view kRequiredMeaning = "must be given";
