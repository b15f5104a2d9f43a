#pragma once

#include <string>

#include "request/given_value.h"
#include "web/key_spelling.h"

// vocabulary: the library's limits, requests' parameters and studies (request/vocabulary_json.h), the
// figures, the approaches, the link's names and the version: all the page spells or shows.
std::string VocabularyCall(const GivenValue& request, KeySpelling& spelling);
