#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "request/given_value.h"
#include "request/study_kinds.h"

// A study kept as a file, which every front end reads and writes: one JSON object holding the
// format's version, the study's name and its parameters by the library's keys, as its request
// reads them, such as {"vok_study": 1, "study": "compare", "b": {"W": "60/20/13"}, "seed": 1}.
// It holds no output: whoever plays it chooses those, so a file from anyone can only play runs.
inline constexpr std::string_view kStudyFormatKey = "vok_study", kStudyNameKey = "study";
inline constexpr int kStudyFormat = 1;
// What a problem with the file as a whole (no JSON, no object, too large) is named by.
inline constexpr std::string_view kStudyFileKey = "study_file";
// A study file is a few lines; anything much larger is some other file, which a reader stops
// reading past this many bytes.
inline constexpr std::size_t kLargestStudyFile = 1 << 20;

// Why a text of more than kLargestStudyFile bytes is refused, in every front end's words.
std::string StudyFileTooLarge();

struct StudyFile {
  const StudyKind* kind = nullptr;
  Arguments arguments;  // the study's own parameters, as given
};

// A study from all the values a front end was given for it, its format and name among them.
// Refuses, with InputError naming the key, a format other than this one, a study that is none
// of the library's and a key that is no parameter of the study; its values are the study's
// request's to read, with the refusals it makes for every front end.
StudyFile ReadStudy(const Arguments& given);

// The same from a file's JSON text. A text past kLargestStudyFile, a value nested deeper than
// kMostStudyDepth, a key given twice or a text that is no JSON object is refused too. A number
// with a fraction or an exponent is no whole number, as Python's json reads it.
inline constexpr int kMostStudyDepth = 32;
StudyFile ReadStudyJson(std::string_view text);

// The file of a study as played: the arguments it was given (in either syntax), each as the
// file's JSON spells it, in the order of the study's parameters, and the first seed it played,
// so that a study that drew its seed plays again the same. Threads are left out: they change
// no figure, and are the player's machine's.
std::string StudyFileText(const StudyKind& kind, const Arguments& arguments,
                          std::optional<std::uint32_t> firstSeed);

// The study named `name`, as StudyKinds() lists it.
const StudyKind& StudyKindNamed(std::string_view name);
