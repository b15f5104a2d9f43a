#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// The requests' parameters and the limits they are read against, as one JSON object, for a
// front end that reads them rather than states them again (the page):
// {"limits": {"frames", "last_seed", "most_runs", "most_threads", "speed": {"max", "min",
// "start"}, "picture": {"width", "height"}}, "approaches": [{"letter", "caption"}] in the
// library's order, "defaults": {"mix": [straight, right, exit]}, "requests": {"run": [{"key",
// "meaning", "default"}], "batch": [...], ...}, "studies": [{"name", "title", "about",
// "window_mixes", "fields": [{"key", "name", "label", "hint", "tip", "required", "lines",
// "whole_lines", "commas"}]}], "required": {"mark", "meaning"}}. A "default" of null: the
// parameter must be given. The studies are in the order a front end offers them, their fields
// are what a form shows (request/study_kinds.h): "lines", a box of lines, an item a line;
// "whole_lines", each line one item, spaces and all; "commas", its commas kept within an item.
// `spell` spells a key as the front end does ("name", "window_mixes", mentions in a "tip").
nlohmann::ordered_json VocabularyJson(const std::function<std::string(std::string_view key)>& spell =
                                          [](std::string_view key) { return std::string(key); });
