// The page's module without the browser: its JSON reader, key spellings, link names, the
// calls of vok_call and a study played through them as the page and its workers play it.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/design_request.h"
#include "request/plan_request.h"
#include "request/run_request.h"
#include "request/study_kinds.h"
#include "request/sweep_request.h"
#include "request/window_request.h"
#include "study/block_schedule.h"
#include "study/input_error.h"
#include "tests/tool_runner.h"
#include "web/given_json.h"
#include "web/key_spelling.h"
#include "web/link_names.h"
#include "web/module_call.h"
#include "web/page_study.h"
#include "web/study_calls.h"

namespace {

using testing::HasSubstr;
using testing::StartsWith;
using Json = nlohmann::json;

// The request goes through as text and the reply comes back as text, as between a page and its
// module. Json sorts an object's keys and its dump throws on bytes that are not UTF-8, so tests of
// key order, repeated keys or malformed text call ModuleReply themselves.
Json Call(const Json& request) { return Json::parse(ModuleReply(request.dump(), CoreCalls())); }

// ---- The JSON reader ----

struct ReadCase {
  // The text is given as written, not built from a Json value, because the spelling itself is
  // tested: 5 and 5.0 are read as the same number but must be shown differently.
  const char* json;
  GivenValue::Kind kind;
  // Compared for rows of kind Whole alone; the other rows hold 0 as a filler, which says nothing
  // about what the reader leaves there.
  std::int64_t whole;
  // The wording an error message can quote: a number keeps its typed digits, a bigint ends in n,
  // and a list or map is written again without its spaces.
  const char* shown;
  const char* typeName;
};

TEST(GivenJson, ReadsEachValueAsTheScriptGaveIt) {
  using K = GivenValue::Kind;
  // A whole number outside 64 bits is held at the nearer limit instead of wrapping or failing:
  // 1e21 reads as INT64_MAX and -1e300 as INT64_MIN. A later range check then still sees it as too
  // large or too small, while its shown text keeps what was typed.
  constexpr std::int64_t kMost = INT64_MAX, kLeast = INT64_MIN;
  const ReadCase cases[] = {
      {"5", K::Whole, 5, "5", "number"},
      {"-0", K::Whole, 0, "0", "number"},
      {"5.0", K::Whole, 5, "5.0", "number"},  // JavaScript has one kind of number
      {"1e21", K::Whole, kMost, "1e21", "number"},
      {"-1e300", K::Whole, kLeast, "-1e300", "number"},
      {"9223372036854775807", K::Whole, kMost, "9223372036854775807", "number"},
      {"18446744073709551616", K::Whole, kMost, "18446744073709551616", "number"},
      {"4294967296", K::Whole, 4294967296, "4294967296", "number"},
      {"0.5", K::Real, 0, "0.5", "number"},
      {"true", K::Flag, 0, "true", "boolean"},
      {"null", K::Absent, 0, "null", "null"},
      {R"("a\"b")", K::Text, 0, R"("a\"b")", "string"},
      {R"( [1, "x" , {"a" :2}] )", K::List, 0, R"([1,"x",{"a":2}])", "array"},
      {R"({"\u0000js": {"type": "bigint", "text": "12345"}})", K::Whole, 12345, "12345n", "bigint"},
      {R"({"\u0000js": {"type": "bigint", "text": "-99999999999999999999"}})", K::Whole, kLeast,
       "-99999999999999999999n", "bigint"},
      {R"({"\u0000js": {"type": "number", "text": "NaN"}})", K::Real, 0, "NaN", "number"},
      {R"({"\u0000js": {"type": "function", "text": "a function"}})", K::Other, 0, "a function", "function"},
      // Not the marker: a map of one entry whose key only looks like it.
      {R"({"js": {"type": "bigint", "text": "1"}})", K::Map, 0, R"({"js":{"type":"bigint","text":"1"}})",
       "object"},
  };
  for (const ReadCase& c : cases) {
    const GivenValue v = GivenValueOfJson(c.json, "request");
    EXPECT_EQ(v.kind, c.kind) << c.json;
    // A Real such as 0.5 still counts as a number by typeName, but has no whole part worth
    // checking, so its value is looked at after the loop.
    if (c.kind == K::Whole) {
      EXPECT_EQ(v.whole, c.whole) << c.json;
    }
    EXPECT_EQ(v.shown, c.shown) << c.json;
    EXPECT_EQ(v.typeName, c.typeName) << c.json;
  }
  EXPECT_DOUBLE_EQ(GivenValueOfJson("0.5", "x").real, 0.5);
}

TEST(GivenJson, KeepsEveryEntryInOrderAndFindsTheFirstOfANameGivenTwice) {
  // Both entries named b must survive the reading. If the second overwrote the first, a request
  // giving an option twice could no longer be told from one giving it once, and the refusals of a
  // repeated seed below depend on that difference.
  const GivenValue map = GivenValueOfJson(R"({"b": 1, "a": 2, "b": 3})", "request");
  ASSERT_EQ(map.entries.size(), 3U);
  EXPECT_EQ(map.entries[0].first.text, "b");
  EXPECT_EQ(map.entries[2].second.whole, 3);
  EXPECT_EQ(FieldOf(map, "b").whole, 1);
  // A field that is missing comes back as a value that is not Given, without a throw, so a caller
  // can ask for optional fields directly. The same holds when the value asked is no map at all.
  EXPECT_FALSE(FieldOf(map, "c").Given());
  EXPECT_FALSE(FieldOf(GivenValueOfJson("[1]", "x"), "0").Given()) << "a list has no fields";
}

TEST(GivenJson, ReadsUnicodeAsUtf8) {
  // One character by a single escape, one by a surrogate pair and one typed raw. The pair d83d,
  // de00 joins to U+1F600, which takes four bytes in UTF-8; the other two are U+00E9 and must give
  // the same two bytes however they were written.
  const GivenValue v = GivenValueOfJson(R"(["\u00e9", "\ud83d\ude00", "é"])", "x");
  EXPECT_EQ(v.items[0].text, "\xc3\xa9");
  EXPECT_EQ(v.items[1].text, "\xf0\x9f\x98\x80");
  EXPECT_EQ(v.items[2].text, "\xc3\xa9");
}

TEST(GivenJson, RefusesWhatIsNotJsonNamingTheParameter) {
  // Beside broken brackets these hold what looser readers let through: a trailing comma, single
  // quotes, a bare NaN, a leading zero, half a surrogate pair, a byte that is not UTF-8, and a
  // second value or bracket after a complete one.
  const char* bad[] = {"", "{", "[1,]", "{'a': 1}", "NaN", "01", "\"\\ud800\"", "\"\xff\"", "1 2", "[1]]"};
  for (const char* json : bad) {
    try {
      GivenValueOfJson(json, "options");
      // Reached when nothing was thrown. An exception of another type passes the catch below and
      // fails the test too, so InputError is the one accepted way to refuse.
      ADD_FAILURE() << "read: " << json;
    } catch (const InputError& error) {
      EXPECT_EQ(error.Parameter(), "options") << json;
      EXPECT_THAT(error.what(), HasSubstr("must be JSON")) << json;
    }
  }
}

TEST(GivenJson, RefusesNestingTooDeepAndReadsAnythingShallower) {
  // A depth of 2 gives [[]], which is well-formed at any depth, so a refusal can come from the
  // depth alone.
  const auto nested = [](int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
  };
  EXPECT_EQ(GivenValueOfJson(nested(kMostJsonDepth), "x").kind, GivenValue::Kind::List);
  // The first depth pins the limit to the exact level, since one less was just read. The second
  // would exhaust the stack of a recursive reader that looked at the depth too late.
  for (int depth : {kMostJsonDepth + 1, 1'000'000}) {
    EXPECT_THROW(GivenValueOfJson(nested(depth), "x"), InputError) << depth;
  }
  // The same refusal seen from outside: ModuleReply turns the InputError into an error reply
  // naming the request, so nothing is thrown at its caller.
  const Json reply = Json::parse(ModuleReply(nested(100'000), CoreCalls()));
  EXPECT_EQ(reply["error"]["parameter"], "request");
}

// ---- Key spelling ----

TEST(KeySpelling, SpellsKeysInCamelCaseKeepingAnItem) {
  // Only the part before the dot is respelled. What follows the dot is an item, such as a figure's
  // name, and has to keep its underscore: half_width.W_capacity becomes halfWidth.W_capacity, not
  // halfWidth.WCapacity.
  const std::pair<const char*, const char*> cases[] = {{"seed", "seed"},
                                                       {"stop_at_frame", "stopAtFrame"},
                                                       {"mixes.W", "mixes.W"},
                                                       {"half_width.W_capacity", "halfWidth.W_capacity"},
                                                       {"", ""}};
  for (const auto& [key, spelled] : cases) EXPECT_EQ(ScriptSpelling(key), spelled) << key;
}

TEST(KeySpelling, EveryRequestsKeysGoBothWaysAndNoTwoShareAName) {
  const Parameters* requests[] = {&RunParameters(RunAsked::Figures),
                                  &BatchParameters(),
                                  &SweepParameters(),
                                  &CompareParameters(),
                                  &DesignParameters(),
                                  &PlanParameters(),
                                  &WindowParameters()};
  for (const Parameters* parameters : requests) {
    // The spelling is made from one request's parameters, so names need to be distinct within a
    // request, not across all of them. That is also why the set of names starts empty for each
    // request.
    KeySpelling spelling = ScriptNames(*parameters);
    std::set<std::string> names;
    for (const Parameter& parameter : *parameters) {
      const std::string name = ScriptSpelling(parameter.key);
      // insert answers false for a name already in the set. Two keys spelled alike would leave
      // KeyOf unable to tell which was meant, so an option could be taken for another.
      EXPECT_TRUE(names.insert(name).second) << name << " names two keys";
      // Both directions are needed: KeyOf turns what a script typed into the library's key, and
      // the call operator turns the key in an error back into the script's word.
      EXPECT_EQ(spelling.KeyOf(name), parameter.key);
      EXPECT_EQ(spelling(parameter.key), name);
    }
  }
}

TEST(KeySpelling, AnUnknownNameMatchesNoKeyAndIsNamedAsGiven) {
  KeySpelling spelling = ScriptNames(BatchParameters());
  // The first and last are names that a lookup in a plain JavaScript object would find by
  // inheritance. One has a trailing space, which is not trimmed away, and one is the library's own
  // spelling, which a script may not use.
  for (const char* name : {"__proto__", "stop_at_frame", "runs ", "", "constructor"}) {
    const std::string key = spelling.KeyOf(name);
    // The answer must differ from the name given, or stop_at_frame would slip through as a real
    // key. It must still lead back to that name, so that the error can quote it; an empty name is
    // quoted as a pair of quotation marks to be visible.
    EXPECT_NE(key, name);
    EXPECT_EQ(spelling(key), *name ? name : "\"\"");
  }
  // A library key typed as the library spells it is not the script's name for it.
  EXPECT_NE(ScriptNames(WindowParameters()).KeyOf("stop_at_frame"), "stop_at_frame");
}

// ---- The link's names ----

TEST(LinkNames, NameEveryWindowParameterAndEachApproachsMix) {
  // New and old names go into one set, because a link may use either: an old name equal to another
  // parameter's new name would be just as ambiguous as two equal new ones.
  std::set<std::string> names, keys;
  for (const LinkName& name : LinkNames()) {
    EXPECT_TRUE(names.insert(name.name).second) << name.name;
    if (!name.oldName.empty()) {
      EXPECT_TRUE(names.insert(name.oldName).second) << name.oldName;
    }
    keys.insert(name.key);
    EXPECT_EQ(LinkNameOf(name.key), name.name);
    EXPECT_FALSE(name.meaning.empty()) << name.name;
  }
  // A link gives the mixes by approach, one letter each, instead of by one parameter. The loop
  // below therefore passes over the key mixes, and its link name lists all four letters.
  for (const char* letter : {"W", "S", "E", "N"}) EXPECT_TRUE(names.contains(letter)) << letter;
  for (const Parameter& parameter : WindowParameters()) {
    if (parameter.key != "mixes") {
      EXPECT_TRUE(keys.contains(parameter.key)) << parameter.key;
    }
  }
  EXPECT_EQ(LinkNameOf("mixes"), "W/S/E/N");
  EXPECT_EQ(LinkNameOf("stop_at_frame"), "stopAtFrame");
}

// The spelling is taken by reference and used for the reading, so that the caller can afterwards
// use the same object to turn the key in an InputError back into the name this link gave.
WindowRequest ReadLink(const LinkPairs& pairs, KeySpelling& spelling) {
  return ReadWindowRequest(ArgumentsOfLink(pairs, spelling));
}

TEST(LinkNames, ReadALinkByItsNewAndOldNames) {
  KeySpelling spelling = LinkSpelling();
  // The link mixes an old name, stop, with current ones. The name run has an empty value and still
  // counts as asking for a start, so its presence matters and not its text.
  const WindowRequest asked = ReadLink(
      {{"seed", "5"}, {"W", "60/20/13"}, {"stop", "700"}, {"pauseAtFrame", "3"}, {"run", ""}}, spelling);
  EXPECT_EQ(asked.seed, 5U);
  EXPECT_EQ(asked.stopAtFrame, 700);
  EXPECT_EQ(asked.pauseAtFrame, 3);
  EXPECT_TRUE(asked.start);
  ASSERT_EQ(asked.mixes.size(), 1U);
  EXPECT_EQ(asked.mixes[0].first, Approach::W);
  EXPECT_EQ(asked.mixes[0].second.Straight, 60);
}

TEST(LinkNames, RefuseABadLinkByTheNameItGave) {
  // The fourth link gives one parameter by its new and its old name. It is refused though both
  // values are 9, and the error names stop, the second one given, as it does for a repeated seed.
  // The first two links show that unknown names are refused whatever their value.
  const std::pair<LinkPairs, const char*> cases[] = {
      {{{"__proto__", "1"}}, "__proto__"},
      {{{"constructor", ""}}, "constructor"},
      {{{"stop", "0"}}, "stop"},
      {{{"stopAtFrame", "9"}, {"stop", "9"}}, "stop"},
      {{{"W", "60/20"}}, "W"},
      {{{"seed", "1"}, {"seed", "2"}}, "seed"},
  };
  for (const auto& [pairs, named] : cases) {
    // A new spelling for each link keeps the names of one from affecting how the next one's error
    // is worded.
    KeySpelling spelling = LinkSpelling();
    try {
      ReadLink(pairs, spelling);
      ADD_FAILURE() << "read: " << named;
    } catch (const InputError& error) {
      // The error itself carries the library's key; passed through the spelling, it must give the
      // link's own word, so a link that said stop is never told about stopAtFrame.
      EXPECT_EQ(spelling(error.Parameter()), named);
      EXPECT_THAT(error.Worded(spelling), StartsWith(std::string(named) + ": "));
    }
  }
}

// ---- The calls and their one error shape ----

TEST(ModuleCalls, AnswerEveryErrorInOneShapeNamingTheParameterAsGiven) {
  // The cases go inward: text that is no JSON object, a call missing or unknown, options of the
  // wrong type, then single options. An option's item is named with its option, as mixes.W. The
  // last request is written as a string because its key holds a byte that Json could not dump.
  const std::pair<std::string, const char*> cases[] = {
      {"", "request"},
      {"[1, 2]", "request"},
      {"{\"call\": \"no such\"}", "call"},
      {"{}", "call"},
      {R"({"call": "run", "options": {"seed": -1}})", "seed"},
      {R"({"call": "run", "options": {"stopAtFrame": 0}})", "stopAtFrame"},
      {R"({"call": "run", "options": {"__proto__": 1}})", "__proto__"},
      {R"({"call": "run", "options": 5})", "options"},
      {R"({"call": "run", "options": {"seed": 1, "seed": 2}})", "seed"},
      {R"({"call": "run", "options": {"mixes": {"W": "60/20"}}})", "mixes.W"},
      {R"({"call": "study_begin", "study": "toString", "options": {}})", "study"},
      {R"({"call": "study_begin", "study": "batch", "options": {"runs": 0}})", "runs"},
      {R"({"call": "study_begin", "study": "batch", "syntax": "text", "options": {"runs": "1e3"}})", "runs"},
      {R"({"call": "scenarios", "study": 1, "scenarios": []})", "scenarios"},
      {R"({"call": "scenarios", "study": 1, "scenarios": [{"W": [90, 20, 0]}]})", "mixes.W"},
      {R"({"call": "rows", "study": -7, "block": 0, "seed": 1, "runs": 2})", "study"},
      {"{\"call\": \"run\", \"options\": {\"\xff\": 1}}", "request"},
  };
  for (const auto& [request, parameter] : cases) {
    const Json reply = Json::parse(ModuleReply(request, CoreCalls()));
    // The sizes are checked beside the contents, so a field added to the error, or a partial
    // result sent along with it, fails here. A page can then tell success from failure by the one
    // key.
    ASSERT_EQ(reply.size(), 1U) << request << " -> " << reply;
    ASSERT_EQ(reply["error"].size(), 2U) << request << " -> " << reply;
    EXPECT_EQ(reply["error"]["parameter"], parameter) << request;
    const std::string message = reply["error"]["message"];
    // The parameter stands in the message as well as in its own field, so the message makes sense
    // shown alone, and the absence of a line break below keeps it fit for a single line.
    EXPECT_THAT(message, StartsWith(std::string(parameter) + ": ")) << request;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(ModuleCalls, ARunIsVokSimRunsObject) {
  const Json reply = Call({{"call", "run"}, {"options", {{"seed", 12345}, {"stopAtFrame", 300}}}});
  // Both sides are compared as parsed JSON, so spacing and the order of keys do not count here.
  // The studies below are held to more: their result text must match to the byte.
  EXPECT_EQ(reply, Json::parse(RunTool({"run", "--seed", "12345", "--stop-at-frame", "300", "--json"}).out));
}

TEST(ModuleCalls, TheVocabularyHasTheLinksNamesAndTheApproachesInOrder) {
  const Json vocabulary = Call({{"call", "vocabulary"}});
  EXPECT_EQ(vocabulary["link"].size(), LinkNames().size());
  // Joining the letters checks the order and the number at once: a missing, repeated or swapped
  // approach would give another string.
  std::string letters;
  for (const Json& a : vocabulary["approaches"]) letters += a["letter"].get<std::string>();
  EXPECT_EQ(letters, "WSEN");
  EXPECT_TRUE(vocabulary.contains("limits") && vocabulary.contains("requests") &&
              vocabulary.contains("figures"));
}

TEST(ModuleCalls, TheVocabularysStudiesAreTheLibrarysInThePagesSpelling) {
  const Json studies = Call({{"call", "vocabulary"}})["studies"];
  ASSERT_EQ(studies.size(), StudyKinds().size());
  for (std::size_t i = 0; i < studies.size(); ++i) {
    // Compared by position, so the vocabulary has to keep the order of StudyKinds as well as its
    // names.
    EXPECT_EQ(studies[i]["name"], StudyKinds()[i].name);
    for (const Json& field : studies[i]["fields"])
      EXPECT_EQ(field["name"], ScriptSpelling(field["key"].get<std::string>())) << field;
  }
  const auto studyNamed = [&studies](const char* name) {
    const auto found =
        std::find_if(studies.begin(), studies.end(), [name](const Json& s) { return s["name"] == name; });
    // An unknown name gives a null value, not an end iterator to be dereferenced.
    return found == studies.end() ? Json() : *found;
  };
  const Json plan = studyNamed("plan");
  std::set<std::string> names;  // a key of two words, to see the camelCase
  for (const Json& field : plan["fields"]) names.insert(field["name"].get<std::string>());
  EXPECT_TRUE(names.contains("halfWidth")) << plan;
  // The fields flagged so, as study.field.
  const auto flagged = [&studies](const char* flag) {
    // Gathers the marked fields over all studies, in the vocabulary's order. The expectations
    // below therefore fail both when a flag is lost and when another field gains it, which would
    // change how the panel splits that field's text.
    std::vector<std::string> fields;
    for (const Json& study : studies) {
      for (const Json& field : study["fields"]) {
        if (field[flag].get<bool>())
          fields.push_back(study["name"].get<std::string>() + "." + field["name"].get<std::string>());
      }
    }
    return fields;
  };
  // Typed one item a line, keeping their commas: the scenarios B, a B a line whatever its words
  // (its approaches apart by commas or spaces), and a design's factors, whose levels have commas
  // of their own and whose lines may hold several apart by spaces.
  EXPECT_THAT(flagged("lines"), testing::ElementsAre("compare.b", "design.factors"));
  // The two flags part the fields typed by line: compare's b is handed over a line at a time with
  // its spaces, while a line of design's factors may still be split at spaces.
  EXPECT_THAT(flagged("whole_lines"), testing::ElementsAre("compare.b"));
  EXPECT_THAT(flagged("commas"), testing::ElementsAre("compare.b", "design.factors"));
}

// ---- A study played as the page plays it ----

// Plays the study `begin` asks for as the page and its workers do: every block the module hands
// out is played by a worker's module ("rows"), and the blocks come back in an order of their
// own, shuffled by `order`. Answers study_end's reply.
Json PlayStudyBegun(const Json& began, int workers, unsigned order);

Json PlayStudy(const Json& begin, int workers, unsigned order) {
  return PlayStudyBegun(Call(begin), workers, order);
}

// The same, with the options in the order given (nlohmann::json's order is the keys').
Json PlayStudyInOrder(const nlohmann::ordered_json& begin, int workers, unsigned order) {
  // Call is passed by here because it takes a Json, which would sort the keys again. A design's
  // factors depend on their order, since it sets the order of the points.
  return PlayStudyBegun(Json::parse(ModuleReply(begin.dump(), CoreCalls())), workers, order);
}

Json PlayStudyBegun(const Json& began, int workers, unsigned order) {
  // Without a study there is nothing to hand out, so the error is reported once here and returned,
  // instead of failing again in every step that follows.
  if (began.contains("error")) {
    ADD_FAILURE() << began;
    return began;
  }
  EXPECT_EQ(began["blocks_in_hand"], kBlocksInHand);
  // Every worker is handed the study's scenarios once, before its blocks; here one module plays all.
  const Json held = Call(began["scenarios"]);
  EXPECT_EQ(held, Json({{"study", began["scenarios"]["study"]},
                        {"scenarios", began["scenarios"]["scenarios"].size()}}));
  // The generator is seeded by the caller, so a failing order can be played again. The standard
  // fixes the sequence of mt19937 but not that of its distributions, which is why the index below
  // is taken by a plain remainder.
  std::mt19937 random(order);
  std::vector<Json> played;  // rows not yet folded
  for (;;) {
    // Blocks are asked for until the module answers null. That has two meanings, told apart by
    // done: the study is complete, or it waits for blocks already out. A plan needs this, as it
    // may decide on more runs after a round is folded.
    Json next = Call({{"call", "study_block"}, {"workers", workers}});
    for (; !next["block"].is_null(); next = Call({{"call", "study_block"}, {"workers", workers}}))
      played.push_back(Call(next["block"]));
    // Nothing has been folded since the filling began, so this is the greatest number of blocks
    // out at once, and it has to stay within what the schedule allows for this many workers.
    EXPECT_LE(played.size(), static_cast<std::size_t>(BlocksInFlight(workers)));
    if (next["done"]) break;
    // With no block out and none to come the loop would never end, and the remainder below would
    // divide by zero. Leaving it turns a stuck module into a failure that can be read.
    if (played.empty()) {
      ADD_FAILURE() << "the module hands out no block and waits for none: " << next;
      break;
    }
    const auto back = played.begin() + static_cast<std::ptrdiff_t>(random() % played.size());
    // The numbers are not in the JSON: the reply holds the address of a buffer and its length, and
    // fold reads them from there. This works because one process plays both the page and the
    // worker.
    const Json folded = Call({{"call", "fold"},
                              {"block", (*back)["block"]},
                              {"address", (*back)["address"]},
                              {"numbers", (*back)["numbers"]}});
    // The buffer belongs to whoever received the reply, and fold does not release it. It has to be
    // freed after the fold has read it and before the erase, which destroys the entry holding its
    // address.
    std::free(reinterpret_cast<void*>((*back)["address"].get<std::uintptr_t>()));
    played.erase(back);
    EXPECT_FALSE(folded.contains("error")) << folded;
  }
  EXPECT_TRUE(played.empty());
  return Call({{"call", "study_end"}});
}

struct StudyCase {
  const char* name;
  // The request without call and keep, which the test adds itself, so one case serves both kinds
  // of playing.
  Json begin;
  // The vok-sim command for the same study, without --json: the test runs it with and without that
  // flag, to have both the result and the text.
  std::vector<std::string> command;
};

TEST(PageStudy, PlayedInBlocksInAnyOrderSaysWhatVokSimSays) {
  // The cases cover one run, seed 4294967295, which is the largest of 32 bits, enough runs for
  // many blocks, a plan that goes through rounds, several scenarios, and options given as typed
  // values or as the panel's text. Where a design has several factors, the command lists them in
  // sorted order, because Json sorts the request's keys.
  const StudyCase cases[] = {
      {"batch",
       {{"study", "batch"}, {"options", {{"runs", 700}, {"seed", 9}, {"mixes", {{"N", "10/80/5"}}}}}},
       {"batch", "--runs", "700", "--seed", "9", "--mix", "N=10/80/5"}},
      {"one run",
       {{"study", "batch"}, {"options", {{"runs", 1}, {"seed", 4294967295U}}}},
       {"batch", "--runs", "1", "--seed", "4294967295"}},
      {"many blocks",
       {{"study", "batch"}, {"options", {{"runs", 9000}, {"seed", 1}}}},
       {"batch", "--runs", "9000", "--seed", "1"}},
      {"sweep",
       {{"study", "sweep"},
        {"options",
         {{"approach", "E"},
          {"straight", "10:90:20"},
          {"runs", 120},
          {"seed", 5},
          {"mixes", {{"W", "60/20/13"}}}}}},
       {"sweep", "--approach", "E", "--straight", "10:90:20", "--runs", "120", "--seed", "5", "--mix",
        "W=60/20/13"}},
      {"compare",
       {{"study", "compare"}, {"options", {{"b", {{"W", "60/20/13"}}}, {"runs", 400}, {"seed", 1}}}},
       {"compare", "--b", "W=60/20/13", "--runs", "400", "--seed", "1"}},
      {"plan of several rounds",
       {{"study", "plan"},
        {"options",
         {{"figures", {"W_capacity", "W_catch_up_mean"}}, {"relative", 1}, {"seed", 3}, {"pilot", 12}}}},
       {"plan", "--figure", "W_capacity", "--figure", "W_catch_up_mean", "--relative", "1", "--seed", "3",
        "--pilot", "12"}},
      {"panel's text fields",
       {{"study", "compare"},
        {"syntax", "text"},
        {"options", {{"b", "W=60/20/13"}, {"runs", "300"}, {"seed", "1"}}}},
       {"compare", "--b", "W=60/20/13", "--runs", "300", "--seed", "1"}},
      {"several Bs",
       {{"study", "compare"},
        {"options",
         {{"b", {{{"W", "60/20/13"}, {"N", "50/25/16"}}, {{"W", "80/10/7"}}, {{"S", "20/60/10"}}}},
          {"runs", 300},
          {"seed", 7},
          {"confidence", 0.9}}}},
       {"compare", "--b", "W=60/20/13,N=50/25/16", "--b", "W=80/10/7", "--b", "S=20/60/10", "--runs", "300",
        "--seed", "7", "--confidence", "0.9"}},
      {"several Bs in the panel's lines, one the same as A",
       {{"study", "compare"},
        {"syntax", "text"},
        {"options", {{"b", {"W=60/20/13, N=50/25/16", "W=40/30/20"}}, {"runs", "200"}, {"seed", "2"}}}},
       {"compare", "--b", "W=60/20/13,N=50/25/16", "--b", "W=40/30/20", "--runs", "200", "--seed", "2"}},
      {"design's grid with a frontier and a combination skipped",
       {{"study", "design"},
        {"options",
         {{"factors", {{"W.right", {0, 30}}, {"W.straight", "40:80:20"}}},  // a map's keys in order
          {"runs", 60},
          {"seed", 3},
          {"limit", "W_fall_back<=5"},
          {"mixes", {{"N", "10/80/5"}}}}}},
       {"design", "--factor", "W.right=0,30", "--factor", "W.straight=40:80:20", "--runs", "60", "--seed",
        "3", "--limit", "W_fall_back<=5", "--mix", "N=10/80/5"}},
      {"design's Latin hypercube",
       {{"study", "design"},
        {"options",
         {{"factors", {{"E.exit", "0:40:5"}, {"N.right", "0:60:10"}, {"W.straight", "0:100:10"}}},
          {"lhs", 9},
          {"runs", 25},
          {"seed", 8}}}},
       {"design", "--factor", "E.exit=0:40:5", "--factor", "N.right=0:60:10", "--factor",
        "W.straight=0:100:10", "--lhs", "9", "--runs", "25", "--seed", "8"}},
      {"design of many points, whole points a block, the last block short",
       {{"study", "design"},
        {"options",
         {{"factors", {{"N.right", "0:30:10"}, {"W.straight", "0:100:10"}}}, {"runs", 7}, {"seed", 4}}}},
       {"design", "--factor", "N.right=0:30:10", "--factor", "W.straight=0:100:10", "--runs", "7", "--seed",
        "4"}},
      {"design's panel text fields",
       {{"study", "design"},
        {"syntax", "text"},
        {"options", {{"factors", {"S.straight=10,50,90", "S.exit=0:20:10"}}, {"runs", "30"}, {"seed", "2"}}}},
       {"design", "--factor", "S.straight=10,50,90", "--factor", "S.exit=0:20:10", "--runs", "30", "--seed",
        "2"}},
  };
  for (const StudyCase& c : cases) {
    std::vector<std::string> json = c.command;
    json.push_back("--json");
    // The command is run once for each output and used for both numbers of workers, so the two
    // playings are held to the same text and agree with each other as well.
    const Outcome expected = RunTool(json), text = RunTool(c.command);
    for (const int workers : {1, 3}) {
      Json begin = c.begin;
      begin["call"] = "study_begin";
      begin["keep"] = workers > 1;  // the panel's study: with the text and the plot
      // The number of workers also seeds the order, so the two playings differ in how the study is
      // cut and in the order its blocks return. Neither may show in the result.
      const Json ended = PlayStudy(begin, workers, static_cast<unsigned>(workers));
      // A comparison of text, not of parsed values: summing in the order of arrival could change
      // the last digits of a mean, and this would catch it.
      EXPECT_EQ(ended["result_json"], expected.out) << c.name << " on " << workers;
      // A script's study answers its result alone: the text and plot are the panel's.
      EXPECT_EQ(ended["text"], workers > 1 ? Json(text.out) : Json()) << c.name << " on " << workers;
      // A batch has no plot even when kept, since it is drawn from its histograms. For the other
      // studies, the plot is missing exactly when the study was not kept.
      EXPECT_EQ(ended["plot"].is_null(), workers == 1 || c.begin.value("study", "batch") == "batch")
          << c.name;
      EXPECT_TRUE(ended["unmet"].is_null()) << c.name << " on " << workers;
    }
  }
}

// A sweep or design of enough points for every worker is played a few whole points a block,
// which the worker folds itself: what comes back is their totals, checked as rows are.
TEST(PageStudy, PlaysManyPointsWholeAndRefusesTheirTotalsOutOfTurnOrSize) {
  const Json began =
      Call({{"call", "study_begin"},
            {"study", "design"},
            {"options", {{"factors", {{"W.straight", "0:100:10"}}}, {"runs", 50}, {"seed", 1}}}});
  ASSERT_FALSE(began.contains("error")) << began;
  Call(began["scenarios"]);
  const Json block = Call({{"call", "study_block"}, {"workers", 2}})["block"];
  EXPECT_EQ(block["call"], "totals");
  EXPECT_EQ(block["runs"], 50);  // every seed of the study
  EXPECT_EQ(block["point"], 0);
  EXPECT_EQ(block["points"], 1);  // 11 points, eight blocks a worker: one a block
  const Json totals = Call(block);
  ASSERT_FALSE(totals.contains("error")) << totals;
  // Alters one field of a block that is otherwise valid, so a refusal can be due to that field
  // alone.
  const auto asked = [&block](const char* field, const Json& value) {
    Json changed = block;
    changed[field] = value;
    return Call(changed);
  };
  const auto fold = [&totals](const Json& blockNumber, const Json& numbers) {
    return Call(
        {{"call", "fold"}, {"block", blockNumber}, {"address", totals["address"]}, {"numbers", numbers}});
  };
  // These calls run while the array is built, before the proper fold below. The points are
  // numbered 0 to 10, so 11 is one past the last and 12 points are one more than there are; the
  // last two entries try a wrong block and a wrong length.
  const std::pair<Json, const char*> refused[] = {
      {asked("point", 11), "point"},
      {asked("point", -1), "point"},
      {asked("points", 0), "points"},
      {asked("points", 12), "points"},
      {asked("study", began["scenarios"]["study"].get<int>() + 1), "study"},
      {fold(block["block"].get<int>() + 1, totals["numbers"]), "block"},  // handed out to nobody
      {fold(block["block"], totals["numbers"].get<int>() - 1), "numbers"},
  };
  for (const auto& [reply, parameter] : refused) EXPECT_EQ(reply["error"]["parameter"], parameter) << reply;
  // The refused folds must have left the block as it was: it is still out and can be folded. One
  // point of 50 runs counts as 50.
  EXPECT_EQ(fold(block["block"], totals["numbers"]), Json({{"folded_runs", 50}}));
  EXPECT_EQ(fold(block["block"], totals["numbers"])["error"]["parameter"], "block") << "folded twice";
  // Freed after the last call that was given the address, the second fold included, which is
  // refused but must still be handed valid memory.
  std::free(reinterpret_cast<void*>(totals["address"].get<std::uintptr_t>()));
  // The module keeps its study from one call to the next, and a study begun while another plays is
  // refused. A test that leaves one unfinished has to stop it, or the tests after it could not
  // begin theirs.
  Call({{"call", "study_stop"}});
}

// The panel draws by `drawing` and says `runs_text`; a plan's runs are those it decided on.
TEST(PageStudy, SaysHowItIsDrawnAndItsRunsInWords) {
  // The cases vary the words for one and for several: 1 run and 30 runs, 1 point and 6 points. The
  // 6 come from three levels of 0:100:50 times two of 0:60:60, the 5 shares from 10, 30, 50, 70
  // and 90, and the 3 scenarios are A with two Bs.
  const struct {
    Json options;
    const char* study;
    const char* drawing;
    const char* runs;  // null: the plan's own count
  } cases[] = {
      {{{"runs", 1}, {"seed", 2}}, "batch", "histograms", "1 run"},
      {{{"runs", 30}, {"seed", 2}}, "batch", "histograms", "30 runs"},
      {{{"approach", "E"}, {"straight", "10:90:20"}, {"runs", 20}, {"seed", 5}},
       "sweep",
       "bands",
       "20 runs at each of 5 shares"},
      {{{"b", {{"W", "60/20/13"}}}, {"runs", 40}, {"seed", 1}},
       "compare",
       "differences",
       "40 runs of each scenario"},
      {{{"b", {"W=60/20/13", "W=80/10/7"}}, {"runs", 40}, {"seed", 1}},
       "compare",
       "pairs",
       "40 runs of each of 3 scenarios"},
      {{{"figures", {"W_capacity"}}, {"relative", 5}, {"seed", 3}}, "plan", "aims", nullptr},
      {{{"factors", {{"W.straight", "0:100:50"}, {"N.right", "0:60:60"}}}, {"runs", 7}, {"seed", 1}},
       "design",
       "design",
       "7 runs at each of 6 points"},
      {{{"factors", {{"E.right", "10"}}}, {"runs", 1}, {"seed", 1}},
       "design",
       "design",
       "1 run at each of 1 point"},
  };
  for (const auto& c : cases) {
    // The study is not asked to be kept, so the drawing and the words for its runs have to come
    // with every ending, unlike the plot and the text.
    const Json ended = PlayStudy({{"call", "study_begin"}, {"study", c.study}, {"options", c.options}}, 2, 3);
    EXPECT_EQ(ended["drawing"], c.drawing) << c.study;
    // A plan's number of runs is known only once it has ended, so the expected words are made from
    // its own result.
    const std::string runs = c.runs ? c.runs : fmt::format("{} runs", ended["result"]["runs"].get<int>());
    EXPECT_EQ(ended["runs_text"], runs) << c.study;
  }
}

// A design's plot is the library's description of its kind: one factor its sweep's bands, a
// grid of two a heatmap per figure with the frontier, more factors their effects.
TEST(PageStudy, DrawsADesignAsTheLibraryDescribesItsKind) {
  // Asks for the study to be kept, because the plot is null otherwise, and answers the plot alone.
  const auto plotOf = [](const char* study, const Json& options) {
    return PlayStudy({{"call", "study_begin"}, {"study", study}, {"options", options}, {"keep", true}}, 2,
                     5)["plot"];
  };
  const Json bands = plotOf("design", {{"factors", {{"W.straight", "0:100:25"}}}, {"runs", 30}, {"seed", 6}});
  EXPECT_EQ(bands["kind"], "bands");
  const Json sweep =
      plotOf("sweep", {{"approach", "W"}, {"straight", "0:100:25"}, {"runs", 30}, {"seed", 6}});
  // The design wraps its bands one level deeper, beside its kind, so the panels are compared and
  // not the whole descriptions. The two studies share levels, runs and seed, and so must give
  // equal panels.
  EXPECT_EQ(bands["bands"]["panels"], sweep["panels"]) << "a one-factor design on W.straight is W's sweep";
  EXPECT_EQ(bands["title"], sweep["title"]);

  const Json maps = plotOf("design", {{"factors", {{"N.right", "0:60:30"}, {"W.straight", "0:100:50"}}},
                                      {"limit", "W_fall_back<=5"},
                                      {"runs", 30},
                                      {"seed", 6}});
  ASSERT_EQ(maps["kind"], "heatmaps") << maps;
  // The horizontal axis takes the first factor. Json sorts the keys, which puts N.right before
  // W.straight, and 0:60:30 gives the levels 0, 30 and 60.
  EXPECT_EQ(maps["heatmaps"]["x_levels"], Json({0, 30, 60}));
  EXPECT_EQ(maps["heatmaps"]["maps"][0]["title"], "W_fall_back (vehicles)") << "the limit's figure first";
  // The line between the points that keep to the limit and those that do not is there because this
  // design was given a limit.
  EXPECT_FALSE(maps["heatmaps"]["frontier"].is_null());

  const Json effects = plotOf(
      "design", {{"factors", {{"E.exit", "0:40:5"}, {"N.right", "0:60:10"}, {"W.straight", "0:100:10"}}},
                 {"lhs", 8},
                 {"runs", 10},
                 {"seed", 6}});
  ASSERT_EQ(effects["kind"], "effects") << effects;
  EXPECT_EQ(effects["effects"]["factors"], Json({"E.exit", "N.right", "W.straight"}));
}

TEST(PageStudy, KeepsTheBatchsCsvAsVokSimWritesIt) {
  // No study is named, which means a batch.
  Json begin = {{"call", "study_begin"}, {"keep", true}, {"options", {{"runs", 300}, {"seed", 11}}}};
  const Json ended = PlayStudy(begin, 2, 7);
  ASSERT_TRUE(ended["has_csv"]);
  EXPECT_FALSE(ended["histograms"].is_null());
  // Asked for after study_end, so the CSV has to outlive the playing of its study.
  const std::string csv = Call({{"call", "study_csv"}})["csv"];
  const std::string written = RunTool({"batch", "--runs", "300", "--seed", "11", "--csv", "-"}).out;
  EXPECT_EQ(written.substr(0, csv.size()), csv) << "vok-sim writes its CSV, then its summary";
  // An empty string is a prefix of anything and would pass the comparison above. Requiring more
  // than 30000 bytes for the 300 runs rules that out, and a cut-off file with it.
  EXPECT_GT(csv.size(), 300 * 100U);
}

TEST(PageStudy, KeepsTheDesignsCsvAsVokSimWritesIt) {
  const Json ended = PlayStudy(
      {{"call", "study_begin"},
       {"study", "design"},
       {"options",
        {{"factors", {{"W.straight", "0:100:50"}, {"S.right", "0:40:20"}}}, {"runs", 20}, {"seed", 4}}}},
      3, 2);
  ASSERT_TRUE(ended["has_csv"]);
  // The command names S.right first although the request above names W.straight first, because
  // Json sorts the keys and a design's columns and points follow the order of its factors.
  const std::string written =
      RunTool({"design", "--factor", "S.right=0:40:20", "--factor", "W.straight=0:100:50", "--runs", "20",
               "--seed", "4", "--csv", "-", "--json"})
          .out;
  const std::string csv = Call({{"call", "study_csv"}})["csv"];
  EXPECT_EQ(written.substr(0, csv.size()), csv) << "vok-sim writes its CSV, then its JSON";
  // With the line above, this accounts for the whole output: the CSV, then at once the JSON, with
  // nothing between them or after.
  EXPECT_EQ(written.substr(csv.size()), ended["result_json"]);
}

// Several Bs: the seed, then A's figures, B1's, B2's, ..., as vok-sim writes them before its JSON.
TEST(PageStudy, KeepsSeveralScenariosCsvAsVokSimWritesIt) {
  const Json ended =
      PlayStudy({{"call", "study_begin"},
                 {"study", "compare"},
                 {"keep", true},
                 {"options", {{"b", {"W=60/20/13", "W=80/10/7"}}, {"runs", 700}, {"seed", 9}}}},
                3, 4);
  ASSERT_TRUE(ended["has_csv"]);
  const std::string written = RunTool({"compare", "--b", "W=60/20/13", "--b", "W=80/10/7", "--runs", "700",
                                       "--seed", "9", "--csv", "-", "--json"})
                                  .out;
  // The blocks came back shuffled from three workers, yet the rows must stand as vok-sim wrote
  // them, so the module has to place them by seed and not by arrival.
  const std::string csv = Call({{"call", "study_csv"}})["csv"];
  EXPECT_EQ(written.substr(0, csv.size()), csv) << "vok-sim writes its CSV, then its JSON";
  EXPECT_EQ(written.substr(csv.size()), ended["result_json"]);
}

TEST(PageStudy, MakesEachStudyAsItsKindNamesItAndNoOtherForANameItDoesNot) {
  // The least that each study needs, in the order of StudyKinds. The two assertions below stop the
  // test when a kind is added or moved, so a new kind cannot go without its row here.
  const std::pair<std::string, Json> asked[] = {
      {"batch", {{"runs", 1}}},
      {"sweep", {{"approach", "W"}}},
      {"compare", {{"b", {{"W", "60/20/13"}}}}},
      {"design", {{"factors", {{"W.straight", "0:100:50"}}}}},
      {"plan", {{"figures", {"W_capacity"}}, {"relative", 5}}},
  };
  ASSERT_EQ(std::size(asked), StudyKinds().size());
  for (std::size_t i = 0; i < StudyKinds().size(); ++i) {
    const StudyKind& kind = StudyKinds()[i];
    ASSERT_EQ(asked[i].first, kind.name);
    KeySpelling spelling = ScriptNames(kind.parameters());
    const GivenValue request = GivenValueOfJson(Json{{"options", asked[i].second}}.dump(), "request");
    EXPECT_EQ(MakePageStudy(kind, ArgumentsOfOptions(request, spelling), false)->Name(), kind.name);
  }
  // A kind made by hand with a batch's parameters. Only its name is foreign, so it can be refused
  // for nothing else, and it must not be played as the batch it resembles.
  const StudyKind unknown{"mystery", "Mystery", "", BatchParameters, "mixes", "", ""};
  try {
    MakePageStudy(unknown, Arguments{Arguments::Syntax::Typed, {}}, false);
    ADD_FAILURE() << "played a study the page does not know as another";
  } catch (const InputError& error) {
    EXPECT_EQ(error.Parameter(), "study");
    EXPECT_THAT(error.what(), HasSubstr("mystery"));
  }
}

TEST(PageStudy, RefusesABlockNotOutOrOfTheWrongSize) {
  const Json began = Call({{"call", "study_begin"}, {"options", {{"runs", 100}, {"seed", 1}}}});
  ASSERT_FALSE(began.contains("error")) << began;
  Call(began["scenarios"]);
  // Taken from the module and not written out here, so that the test holds however the schedule
  // cuts 100 runs: the expected count below is the block's own.
  const Json block = Call({{"call", "study_block"}, {"workers", 1}})["block"];
  const Json rows = Call(block);
  const auto fold = [&rows](const Json& blockNumber, const Json& numbers) {
    return Call(
        {{"call", "fold"}, {"block", blockNumber}, {"address", rows["address"]}, {"numbers", numbers}});
  };
  // A block that was never handed out, a negative number, a number given as text, a length one
  // short of the block's, and a request for blocks with no workers. Each is made before the proper
  // fold, which must still succeed afterwards.
  const std::pair<Json, const char*> refused[] = {
      {fold(block["block"].get<int>() + 1, rows["numbers"]), "block"},  // handed out to nobody
      {fold(-1, rows["numbers"]), "block"},
      {fold("0", rows["numbers"]), "block"},
      {fold(block["block"], rows["numbers"].get<int>() - 1), "numbers"},
      {Call({{"call", "study_block"}, {"workers", 0}}), "workers"},
  };
  for (const auto& [reply, parameter] : refused) EXPECT_EQ(reply["error"]["parameter"], parameter) << reply;
  EXPECT_EQ(fold(block["block"], rows["numbers"]), Json({{"folded_runs", block["runs"]}}));
  EXPECT_EQ(fold(block["block"], rows["numbers"])["error"]["parameter"], "block") << "folded twice";
  std::free(reinterpret_cast<void*>(rows["address"].get<std::uintptr_t>()));
  Call({{"call", "study_stop"}});
}

// A worker keeps one study's scenarios: a block of the next study, before it is handed that
// study's, is refused instead of played with the last study's mixes.
TEST(PageStudy, AWorkerPlaysABlockOnlyWithItsOwnStudysScenarios) {
  const Json first = Call({{"call", "study_begin"}, {"options", {{"runs", 10}, {"seed", 1}}}});
  EXPECT_EQ(Call(first["scenarios"])["scenarios"], 1);
  // This ends the page's study but not what the worker holds: the scenarios of the first study
  // stay with it, which is the state the refusal below needs.
  Call({{"call", "study_stop"}});
  const Json second = Call({{"call", "study_begin"},
                            {"study", "compare"},
                            {"options", {{"b", {{"W", "60/20/13"}}}, {"runs", 10}, {"seed", 1}}}});
  // The rest depends on the two studies having different numbers, as the number is how a worker
  // tells whether a block belongs to the scenarios it holds.
  ASSERT_NE(second["scenarios"]["study"], first["scenarios"]["study"]);
  const Json block = Call({{"call", "study_block"}, {"workers", 1}})["block"];
  ASSERT_EQ(block["study"], second["scenarios"]["study"]);
  const Json refused = Call(block);
  EXPECT_EQ(refused["error"]["parameter"], "study") << refused;
  // The message gives the number of the study the worker holds, here still the first, and not that
  // of the block it was sent.
  EXPECT_THAT(refused["error"]["message"].get<std::string>(),
              HasSubstr(fmt::format("must be study {}", first["scenarios"]["study"].get<int>())));
  EXPECT_EQ(Call(second["scenarios"])["scenarios"], 2);
  const Json rows = Call(block);
  // A compare has the scenarios A and B, and each run of each gives one number per figure. With 10
  // runs in the block that would be 20 times kFigureCount.
  EXPECT_EQ(rows["numbers"], 2 * block["runs"].get<int>() * kFigureCount) << rows;
  std::free(reinterpret_cast<void*>(rows["address"].get<std::uintptr_t>()));
  Call({{"call", "study_stop"}});
}

TEST(PageStudy, OneStudyPlaysAtATimeUntilItIsDoneOrStopped) {
  const Json begin = {{"call", "study_begin"}, {"options", {{"runs", 10}, {"seed", 1}}}};
  ASSERT_FALSE(Call(begin).contains("error"));
  // The second beginning is refused and the first study stays in play, so study_stop still has
  // something to stop.
  const Json second = Call(begin);
  EXPECT_EQ(second["error"]["parameter"], "study") << second;
  EXPECT_THAT(second["error"]["message"].get<std::string>(), HasSubstr("another study plays"));
  EXPECT_EQ(Call({{"call", "study_stop"}}), Json::object());
  // Playing to the end releases the module as stopping does, which the next beginning confirms.
  EXPECT_FALSE(PlayStudy(begin, 2, 1).contains("error")) << "a stopped study lets the next begin";
  EXPECT_FALSE(Call(begin).contains("error")) << "a study done lets the next begin";
  Call({{"call", "study_stop"}});
}

TEST(PageStudy, APlanThatMissesItsTargetSaysVokSimsLineAndResult) {
  const Outcome expected = RunTool({"plan", "--figure", "W_capacity", "--half-width", "0.5", "--max-runs",
                                    "40", "--seed", "31", "--json"});
  // Missing the target is not bad input: vok-sim ends with status 1 but still writes its result,
  // which the page's result is compared with below.
  ASSERT_EQ(expected.status, 1) << expected.err;
  // The line on the error stream opens with a prefix ending in a colon and a space; the two
  // characters are skipped to keep the sentence alone. The page must say the same sentence, with
  // the option in the script's spelling, so --max-runs is replaced by maxRuns.
  std::string said = expected.err.substr(expected.err.find(": ") + 2);
  said.replace(said.find("--max-runs"), std::string("--max-runs").size(), "maxRuns");
  said.pop_back();  // its newline
  const Json ended = PlayStudy(
      {{"call", "study_begin"},
       {"study", "plan"},
       {"options", {{"figures", {"W_capacity"}}, {"halfWidth", 0.5}, {"maxRuns", 40}, {"seed", 31}}}},
      2, 3);
  EXPECT_EQ(ended["unmet"], said);
  EXPECT_EQ(ended["result_json"], expected.out);
}

// The page's window_mixes, its editors the W mix 60/20/13 and the rest the default.
std::string WindowMixesOfTestEditors(const GivenValue& request, KeySpelling& spelling) {
  // The W mix is made to differ from the default, so that a reply built from the library's
  // defaults instead of the editors would show.
  MixSet editors = DefaultMixSet();
  editors[Approach::W] = {60, 20, 13};
  return WindowMixesReply(request, spelling, editors);
}
// The reply depends on the page's editors, which the tests do not have, so ModuleReply is given
// this table with fixed editors in place of CoreCalls.
constexpr NamedCall kWindowMixes[] = {{"window_mixes", WindowMixesOfTestEditors}};

TEST(PageStudy, AStudysMixesLeftOutAreTheEditorsButASweepsApproachVaried) {
  const Json all = {{"W", "60/20/13"}, {"S", "40/30/20"}, {"E", "40/30/20"}, {"N", "40/30/20"}};
  Json allButW = all;
  allButW.erase("W");
  struct Case {
    Json request, reply;
  };
  // A reply of an empty object means the request gave its mixes itself. In a compare the mixes
  // filled in are those of a, so giving b changes nothing. An approach that does not exist, such
  // as Q, is no error here: nothing is left out for it and all four editors' mixes are answered.
  const Case cases[] = {
      {{{"options", Json::object()}}, {{"name", "mixes"}, {"mixes", all}}},
      {{{"study", "compare"}, {"options", {{"b", {{"W", "10/10/10"}}}}}}, {{"name", "a"}, {"mixes", all}}},
      {{{"study", "compare"}, {"options", {{"a", {{"W", "10/10/10"}}}}}}, Json::object()},
      {{{"study", "sweep"}, {"syntax", "text"}, {"options", {{"approach", "W"}}}},
       {{"name", "mixes"}, {"mixes", allButW}}},
      {{{"study", "sweep"}, {"options", {{"approach", "Q"}}}}, {{"name", "mixes"}, {"mixes", all}}},
      {{{"study", "plan"}, {"options", {{"mixes", {{"E", "1/1/1"}}}}}}, Json::object()},
      // A design's approach whose Straight share is a factor follows it; a Right share does not.
      {{{"study", "design"},
        {"syntax", "text"},
        {"options", {{"factors", {"W.straight=0:100:10", "N.right=0:60:10", "N.exit=0,10"}}}}},
       {{"name", "mixes"}, {"mixes", allButW}}},
      {{{"study", "design"}, {"options", {{"factors", {{"S.right", "0:30:10"}}}}}},
       {{"name", "mixes"}, {"mixes", all}}},
      {{{"study", "design"}, {"options", {{"factors", {{"S.straight", "0:30:10"}, {"E.straight", {5, 9}}}}}}},
       {{"name", "mixes"}, {"mixes", {{"W", "60/20/13"}, {"N", "40/30/20"}}}}},
      {{{"study", "design"}, {"options", {{"factors", {{"Q.straight", "0:30:10"}}}}}},
       {{"name", "mixes"}, {"mixes", all}}},
      {{{"study", "design"},
        {"options", {{"factors", {{"W.straight", "0:30:10"}}}, {"mixes", {{"S", "1/1/1"}}}}}},
       Json::object()},
  };
  for (const Case& c : cases) {
    Json request = c.request;
    request["call"] = "window_mixes";
    EXPECT_EQ(Json::parse(ModuleReply(request.dump(), kWindowMixes)), c.reply) << request;
  }
  // Names are matched with their case, so Batch is as unknown as the two names that JavaScript
  // objects inherit.
  for (const char* name : {"constructor", "__proto__", "Batch"}) {
    const Json refused =
        Json::parse(ModuleReply(Json{{"call", "window_mixes"}, {"study", name}}.dump(), kWindowMixes));
    EXPECT_EQ(refused["error"]["parameter"], "study") << name;
    EXPECT_EQ(refused["error"]["message"],
              Call({{"call", "study_begin"}, {"study", name}})["error"]["message"])
        << "one refusal of a study the library does not offer";
  }
}

// ---- Study files ----

std::string Slurp(const std::filesystem::path& path) {
  // Binary mode keeps the line ends as they are on disk, as the contents are passed on to the
  // module unchanged. A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field's text as the panel hands it over: its lines where the vocabulary says they are
// whole, else its words, apart by spaces, and by commas too where it does not keep them.
std::vector<std::string> PanelWords(const std::string& text, const std::string& study,
                                    const std::string& name) {
  // Fetched at the first use and kept, as the vocabulary does not depend on the study in play and
  // this is called for every field.
  static const Json vocabulary = Call({{"call", "vocabulary"}});
  bool commas = false, wholeLines = false;
  for (const Json& kind : vocabulary["studies"]) {
    for (const Json& field : kind["fields"]) {
      if (kind["name"] == study && field["name"] == name) {
        commas = field["commas"];
        wholeLines = field["whole_lines"];
      }
    }
  }
  std::vector<std::string> words;
  std::string word;
  // The added line break ends the last word, which would otherwise be lost. It works for both ways
  // of splitting, since a line break separates in either.
  for (const char c : text + "\n") {
    // With commas kept, "W.right=0,30 N.straight=40:80:20" gives two words; without, its first
    // word would break at the comma. The cast is needed because isspace is undefined for a
    // negative char, which a byte of UTF-8 can be.
    const bool apart =
        wholeLines ? c == '\n' : std::isspace(static_cast<unsigned char>(c)) || (c == ',' && !commas);
    if (apart) {
      // Separators in a row, such as a comma and a space, leave an empty word between them that is
      // dropped. An empty field thus gives no words at all.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Whether a JSON value holds a whole number written with a fraction, as a script's object cannot.
bool HoldsWholeReal(const Json& json) {
  // True for 5.0 and false for 0.9 or 5. JavaScript holds 5.0 and 5 as one number, so an object
  // from a script has lost the difference that the file's text still shows.
  if (json.is_number_float()) return std::trunc(json.get<double>()) == json.get<double>();
  if (!json.is_structured()) return false;
  // Going through an object visits its values, so nested lists and maps are searched alike, and an
  // empty one holds nothing.
  return std::any_of(json.begin(), json.end(), [](const Json& item) { return HoldsWholeReal(item); });
}

// A study file saved by vok-sim, read by the module: its options played as a script plays
// them, and its fields as the panel hands them over, are `vok-sim study FILE`'s; the file the
// module then writes plays the same again.
TEST(StudyFiles, AFileSavedByVokSimPlaysInThePageAsVokSimPlaysIt) {
  const std::vector<std::vector<std::string>> commands = {
      {"batch", "--runs", "300", "--seed", "9", "--mix", "N=10/80/5", "--mix", "W=60/20/13"},
      {"sweep", "--approach", "E", "--straight", "10:90:20", "--runs", "40", "--seed", "5"},
      {"compare", "--b", "W=60/20/13,N=50/25/16", "--runs", "200", "--confidence", "0.9"},
      {"compare", "--b", "W=60/20/13,N=50/25/16", "--b", "W=80/10/7", "--runs", "100", "--seed", "5"},
      {"design", "--factor", "W.right=0,30", "--factor", "N.straight=40:80:20", "--runs", "20", "--seed", "3",
       "--limit", "W_fall_back<=5"},
      {"plan", "--figure", "W_capacity", "--figure", "W_catch_up_mean", "--relative", "1", "--seed", "3",
       "--pilot", "12"},
  };
  // The process number in the name keeps test programs that run side by side from writing over
  // each other's files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vok-web-study-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "saved.json").string(), again = (folder / "again.json").string();
  for (std::vector<std::string> command : commands) {
    const std::string name = command.front();
    command.insert(command.end(), {"--save-study", saved});
    ASSERT_EQ(RunTool(command).status, 0) << name;
    const std::string text = Slurp(saved);
    // What vok-sim makes of the saved file is the measure for all three playings below: by the
    // script's options, by the panel's fields, and by vok-sim again from the file the page wrote.
    const std::string expected = RunTool({"study", saved, "--json"}).out;
    // In the file's order: a design's factors are its points' order.
    using Ordered = nlohmann::ordered_json;
    // Ordered on the way in and out, unlike Call, so that the factors in the options read from the
    // file are still in the file's order when they are played.
    const auto call = [](const Ordered& request) {
      return Ordered::parse(ModuleReply(request.dump(), CoreCalls()));
    };
    const Ordered read = call({{"call", "study_read"}, {"text", text}});
    ASSERT_FALSE(read.contains("error")) << name << ": " << read;
    EXPECT_EQ(read["study"], name);
    // The script's object, as parsed from the file, reads the same.
    EXPECT_EQ(call({{"call", "study_read"}, {"file", Ordered::parse(text)}}), read) << name;
    const Json script =
        PlayStudyInOrder({{"call", "study_begin"}, {"study", name}, {"options", read["options"]}}, 2, 1);
    EXPECT_EQ(script["result_json"], expected) << name;
    Ordered fields = Ordered::object();
    for (const auto& [field, value] : read["fields"].items()) {
      const std::vector<std::string> words = PanelWords(value, read["study"], field);
      // An empty field is left out, so that the study takes its default and not an empty text. One
      // word goes as a string and several as a list, the two forms in which the options accept
      // text.
      if (!words.empty()) fields[field] = words.size() == 1 ? Ordered(words.front()) : Ordered(words);
    }
    const Json panel = PlayStudyInOrder(
        {{"call", "study_begin"}, {"study", name}, {"options", fields}, {"syntax", "text"}, {"keep", true}},
        3, 2);
    EXPECT_EQ(panel["result_json"], expected) << name << " from the fields " << fields;
    // Asked for once the panel's study has ended, so this is the file of that study and not of the
    // script's before it.
    const Json file = Call({{"call", "study_file"}});
    EXPECT_EQ(file["study"], name);
    EXPECT_EQ(file["first_seed"], Json::parse(expected)["first_seed"]) << name;
    // The stream is a temporary and is closed at the end of this statement, so the text is on disk
    // before vok-sim opens the file on the next line.
    std::ofstream(again, std::ios::binary) << file["text"].get<std::string>();
    EXPECT_EQ(RunTool({"study", again, "--json"}).out, expected) << name << "'s file from the page:\n"
                                                                 << file["text"].get<std::string>();
  }
  std::filesystem::remove_all(folder);
}

// A study played without a seed is saved with the seed it drew, so that its file plays it again.
TEST(StudyFiles, KeepTheSeedAStudyDrew) {
  const Json ended = PlayStudy(
      {{"call", "study_begin"}, {"study", "batch"}, {"options", {{"runs", 30}, {"threads", 2}}}}, 2, 1);
  // The request had no seed, so the one in the result was drawn by the module. The file has to
  // carry that very number or playing it would draw another.
  const Json file = Call({{"call", "study_file"}});
  EXPECT_EQ(file["first_seed"], ended["result"]["first_seed"]);
  // The whole file is compared, not just its seed: threads were asked for and must be missing,
  // since they belong to the machine that plays and not to the study.
  EXPECT_EQ(
      Json::parse(file["text"].get<std::string>()),
      Json({{"vok_study", 1}, {"study", "batch"}, {"runs", 30}, {"seed", ended["result"]["first_seed"]}}))
      << "threads are the player's";
}

// The fields are what a user types: a scenario B's approaches apart by commas, a design's
// factors one a line, mixes and figures apart by spaces, and the window's mixes where the file
// leaves them out as the library's default, which vok-sim plays, not the editors'.
TEST(StudyFiles, FillTheFieldsAsAUserTypesThem) {
  const Json compare =
      Call({{"call", "study_read"},
            {"text", R"({"vok_study": 1, "study": "compare", "b": {"W": "60/20/13", "N": "50/25/16"},
                                          "runs": 200, "confidence": 0.9, "threads": 2})"}});
  // The fields show more than the file says: a gets the default mixes written out, and the missing
  // seed an empty field. The options below hold just what the file gave, so a script playing them
  // leaves the rest to the defaults.
  EXPECT_EQ(compare["fields"], Json({{"a", "W=40/30/20 S=40/30/20 E=40/30/20 N=40/30/20"},
                                     {"b", "W=60/20/13,N=50/25/16"},
                                     {"runs", "200"},
                                     {"seed", ""},
                                     {"confidence", "0.9"},
                                     {"threads", "2"}}));
  EXPECT_EQ(compare["options"], Json({{"b", {{"W", "60/20/13"}, {"N", "50/25/16"}}},
                                      {"runs", 200},
                                      {"confidence", 0.9},
                                      {"threads", 2}}));
  // Several Bs: a B a line, as one --b each.
  const Json several =
      Call({{"call", "study_read"}, {"text", R"({"vok_study": 1, "study": "compare", "b": [{"W": "60/20/13",
                                          "N": "50/25/16"}, {"W": "80/10/7"}]})"}});
  // The commas stay within a line and the line break parts the Bs, which is how PanelWords splits
  // this field again.
  EXPECT_EQ(several["fields"]["b"], "W=60/20/13,N=50/25/16\nW=80/10/7");
  const nlohmann::ordered_json designFile = {
      {"vok_study", 1},
      {"study", "design"},
      {"factors", {{"W.straight", "0:100:50"}, {"N.right", Json::array({0, 30})}}}};
  // Sent without Call to keep W.straight before N.right; sorted keys would turn the two lines of
  // the field around. The list of levels 0 and 30 becomes 0,30 as it would be typed.
  const Json design = Json::parse(
      ModuleReply(nlohmann::ordered_json{{"call", "study_read"}, {"file", designFile}}.dump(), CoreCalls()));
  EXPECT_EQ(design["fields"]["factors"], "W.straight=0:100:50\nN.right=0,30");
  EXPECT_EQ(design["fields"]["mixes"], "S=40/30/20 E=40/30/20 N=40/30/20") << "W follows its factor";
  const Json planFile = {{"vok_study", 1},
                         {"study", "plan"},
                         {"figures", {"W_capacity", "N_capacity"}},
                         {"half_width", 2},
                         {"mixes", {{"S", Json::array({10, 80, 5})}}}};
  const Json plan = Call({{"call", "study_read"}, {"file", planFile}});
  EXPECT_EQ(plan["fields"]["figures"], "W_capacity N_capacity");
  // Mixes that the file does give are shown as they are, without the defaults of the other
  // approaches, and a list of shares is written with slashes.
  EXPECT_EQ(plan["fields"]["mixes"], "S=10/80/5");
  EXPECT_EQ(plan["options"]["halfWidth"], 2) << "the script's spelling";
}

// The shared table's bad study files, and what no file of its own can hold: one line naming
// the key as the file spells it, whether the page reads the file's text or a script's object.
TEST(StudyFiles, ABadFileIsOneLineNamingTheKeyAsTheFileSpellsIt) {
  std::ifstream table_file(std::string(VOK_TESTS_DATA) + "/bad_inputs.json");
  const Json table = Json::parse(table_file);
  std::vector<std::pair<Json, std::string>> cases;  // a request's fields, the key named
  for (const Json& c : table["study_files"]) {
    cases.push_back({{{"text", c["file"].dump()}}, c["key"]});
    // The same bad file is tried as a script's object too, except where its fault may be a number
    // such as 5.0, which a script could not pass on as anything but 5.
    if (!HoldsWholeReal(c["file"])) cases.push_back({{{"file", c["file"]}}, c["key"]});
  }
  // Written as text because a Json object cannot hold one key twice. The cases after it blame
  // study_file when the contents are no object at all, and text when the request's own field is
  // not a string.
  cases.push_back({{{"text", "{\"vok_study\": 1, \"study\": \"batch\", \"runs\": 5, \"runs\": 6}"}}, "runs"});
  cases.push_back({{{"text", "{\"vok_study\": 1,"}}, "study_file"});
  cases.push_back({{{"text", "[1]"}}, "study_file"});
  cases.push_back({{{"file", 5}}, "study_file"});
  cases.push_back({{{"text", 5}}, "text"});
  cases.push_back({{{"text", R"({"vok_study": 1, "study": "compare", "b": [{"W": "60/20/13"}, {}]})"}},
                   "b"});  // a B of no approach among several
  // A file has the library's spelling, so half_width is right and halfWidth is the unknown key,
  // the opposite of what a script's options accept.
  cases.push_back(
      {{{"text", R"({"vok_study": 1, "study": "plan", "half_width": 1, "halfWidth": 1})"}}, "halfWidth"});
  for (const auto& [fields, key] : cases) {
    Json request = fields;
    request["call"] = "study_read";
    const Json reply = Call(request);
    ASSERT_TRUE(reply.contains("error")) << request << " -> " << reply;
    const std::string message = reply["error"]["message"];
    // Only the beginning is compared, so the error may go on to name an item within the key.
    EXPECT_THAT(message, StartsWith(key)) << request;
    EXPECT_THAT(reply["error"]["parameter"].get<std::string>(), StartsWith(key)) << request;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // Keeps the test from passing on a table that has become nearly empty, since the loop would then
  // check very little.
  EXPECT_GE(cases.size(), 40U);
}

TEST(BlockSchedule, CutsARoundIntoBlocksOfAtMostTheBlocksRunsAndFourAWorker) {
  struct Cut {
    int seeds, scenarios, workers, seedsPerBlock;
  };
  // The seeds are shared out at four blocks a worker and rounded up: 300 for one worker gives 75,
  // and 700 for three gives 700 / 12, so 59. Large studies meet the limit on a block's runs
  // instead, which is divided by the scenarios, as each seed is run once for each. With 5000
  // scenarios a block still holds one seed.
  const Cut cuts[] = {
      {1, 1, 4, 1},
      {300, 1, 1, 75},
      {700, 1, 3, 59},
      {1'000'000, 1, 2, kBlockRuns},
      {1'000'000, 2, 2, kBlockRuns / 2},
      {100'000, 21, 8, kBlockRuns / 21},
      {10, 5000, 1, 1},
  };
  for (const Cut& c : cuts)
    EXPECT_EQ(SeedsPerBlock(c.seeds, c.scenarios, c.workers), c.seedsPerBlock) << c.seeds;
  // Two blocks more than the workers hold between them may be out, and this is the bound that the
  // played studies above are checked against.
  EXPECT_EQ(BlocksInFlight(3), 3 * kBlocksInHand + 2);
}

}  // namespace
