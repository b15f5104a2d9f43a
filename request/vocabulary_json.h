#pragma once

#include <nlohmann/json.hpp>

// The requests' parameters and the limits they are read against, as one JSON object, for a
// front end that reads them rather than states them again (the page):
// {"limits": {"frames", "last_seed", "most_runs", "most_threads", "speed": {"max", "min",
// "start"}, "picture": {"width", "height"}}, "approaches": [{"letter", "caption"}] in the
// library's order, "defaults": {"mix": [straight, right, exit]}, "requests": {"run": [{"key",
// "meaning", "default"}], "batch": [...], ...}}. A "default" of null: the parameter must be given.
nlohmann::ordered_json VocabularyJson();
