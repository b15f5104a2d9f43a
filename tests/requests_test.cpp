// The requests every front end reads into: what each takes from text (the command line, a
// link) and from typed values (Python, the page's script), the defaults it fills, and the
// parameter each refusal names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/manual_clock.h"
#include "request/batch_request.h"
#include "request/compare_request.h"
#include "request/plan_request.h"
#include "request/run_request.h"
#include "request/study_kinds.h"
#include "request/summary_request.h"
#include "request/sweep_request.h"
#include "request/window_request.h"
#include "sim/mix_text.h"
#include "sim/random_source.h"
#include "study/input_error.h"
#include "study/study_limits.h"

namespace {

using testing::HasSubstr;
using Kind = InputError::Kind;

// Arguments as the command line gives them: every value a text, repeated options a list.
Arguments Text(std::vector<std::pair<std::string, std::vector<std::string>>> given) {
  // Marked as text syntax, under which digits in a text are read as a number; the typed syntax
  // refuses the same text as a str.
  Arguments arguments{Arguments::Syntax::Text, {}};
  for (auto& [key, texts] : given) {
    // One text stands as a plain value, but the keys named here are lists even with one item: runs
    // with "10" becomes a text, b with "W=60/20/13" a list of one.
    if (texts.size() == 1 && key != "mixes" && key != "a" && key != "b" && key != "figures") {
      arguments.Set(key, GivenValue::OfText(texts[0]));
      continue;
    }
    std::vector<GivenValue> items;
    for (const std::string& text : texts) items.push_back(GivenValue::OfText(text));
    arguments.Set(key, GivenValue::OfList(std::move(items), "", "list"));
  }
  return arguments;
}

GivenValue Whole(std::int64_t value) { return GivenValue::OfWhole(value); }
// The second argument is how a message shows the value and the third the name of its type, as in
// "got str".
GivenValue Str(const std::string& text) { return GivenValue::OfText(text, "'" + text + "'", "str"); }
GivenValue List(std::vector<GivenValue> items) {
  return GivenValue::OfList(std::move(items), "[...]", "list");
}
GivenValue Map(std::vector<std::pair<GivenValue, GivenValue>> entries) {
  return GivenValue::OfMap(std::move(entries), "{...}", "dict");
}

// The refusal `read` throws: its parameter, kind and message.
InputError Refusal(const std::function<void()>& read) {
  // Only an InputError counts as a refusal; any other exception passes through and fails the test.
  try {
    read();
  } catch (const InputError& error) {
    return error;
  }
  // This fails the test without ending it, so the function still has to return something: an error
  // with no parameter, which matches none of the expected names.
  ADD_FAILURE() << "nothing was refused";
  return InputError("", "");
}

TEST(Requests, FillTheSameDefaultsForEveryFrontEnd) {
  const BatchRequest batch = ReadBatchRequest(Text({{"runs", {"10"}}}));
  // Added in 64 bits: in 32 bits a first seed near 4294967295 plus 9 would wrap round to a small
  // number and pass.
  EXPECT_LE(std::uint64_t{batch.firstSeed} + 9, kLastSeed) << "a random first seed keeps every seed in range";
  EXPECT_GE(batch.threads, 1);
  EXPECT_EQ(batch.mixes, DefaultMixSet());

  const CompareRequest compare = ReadCompareRequest(Text({{"b", {"W=60/20/13"}}}));
  EXPECT_EQ(compare.runs, kDefaultComparedRuns);
  EXPECT_EQ(compare.confidence, 0.95);

  const SweepPlan sweep = ReadSweepRequest(Text({{"approach", {"S"}}}));
  EXPECT_EQ(sweep.shares.Shares().size(), 21u);
  EXPECT_EQ(sweep.runsPerPoint, kDefaultRunsPerShare);
  // The default number of runs must also fit the finest sweep: 101 shares of 100 runs are 10100
  // runs in all.
  EXPECT_EQ(ReadSweepRequest(Text({{"approach", {"S"}}, {"straight", {"0:100:1"}}})).runsPerPoint,
            kDefaultRunsPerShare)
      << "101 shares still allow 100 runs each";

  const ReplicationRequest plan = ReadPlanRequest(Text({{"relative", {"1"}}}));
  EXPECT_EQ(plan.figures.size(), 8u);
  EXPECT_EQ(plan.pilot, kDefaultPilotRuns);
  EXPECT_EQ(plan.mostRuns, kMostRuns);
  // How many runs a plan will play is not known beforehand, so the drawn seed must leave room for
  // the most it may play.
  EXPECT_LE(std::uint64_t{plan.batch.firstSeed} + kMostRuns - 1, kLastSeed);

  ManualClock clock;
  // A fixed time makes the seed that is taken from the clock a known number.
  clock.utcMs = 1234;
  EXPECT_EQ(ReadRunRequest(Text({}), RunAsked::Figures, clock).seed, 1234u)
      << "a run seeds from the clock, as START";
}

TEST(Requests, ReadMixesInEveryFormAlike) {
  // Only W and N are changed, so the comparison also shows that S and E keep their defaults.
  const MixSet expected = [] {
    MixSet mixes = DefaultMixSet();
    mixes[Approach::W] = {60, 20, 13};
    mixes[Approach::N] = {0, 100, 0};
    return mixes;
  }();
  // The mixes come as a list of texts, as a typed map whose values are a list and a text, and as a
  // map of texts only.
  const Arguments forms[] = {
      Text({{"runs", {"2"}}, {"mixes", {"W=60/20/13", "N=0/100/0"}}}),
      Arguments{Arguments::Syntax::Typed, {}}
          .Set("runs", Whole(2))
          .Set("mixes",
               Map({{Str("W"), List({Whole(60), Whole(20), Whole(13)})}, {Str("N"), Str("0/100/0")}})),
      Arguments{Arguments::Syntax::Text, {}}
          .Set("runs", GivenValue::OfText("2"))
          .Set("mixes", Map({{GivenValue::OfText("W"), GivenValue::OfText("60/20/13")},
                             {GivenValue::OfText("N"), GivenValue::OfText("0/100/0")}})),
  };
  for (const Arguments& form : forms) EXPECT_EQ(ReadBatchRequest(form).mixes, expected);
}

TEST(Requests, RefuseByTheParameterTheyNameAndTellAKindFromAValue) {
  // Runs is set first, so that the value under test is what gets refused and not a missing number
  // of runs.
  const auto typed = [](std::string key, GivenValue value) {
    return Arguments{Arguments::Syntax::Typed, {}}
        .Set("runs", Whole(10))
        .Set(std::move(key), std::move(value));
  };
  const struct {
    const char* what;
    std::function<void()> read;
    // A fault in one approach's mix is named with a dot, as mixes.S; a fault in the whole, such as
    // an approach given twice, is named mixes.
    const char* parameter;
    // Type stands for a value of the wrong sort, a key the request does not know or one that is
    // missing; Value for the right sort with contents that cannot be taken.
    Kind kind;
    // A part of the message only, so that the rest of its wording may change.
    const char* problem;
  } cases[] = {
      {"a seed past the last",
       [] {
         // Ten runs from 4294967290 would end at 4294967299, past the last seed 4294967295; the
         // highest start is 4294967286.
         ReadBatchRequest(Text({{"runs", {"10"}}, {"seed", {"4294967290"}}}));
       },
       "seed", Kind::Value, "at most 4294967286"},
      {"a seed as text where values are typed", [&] { ReadBatchRequest(typed("seed", Str("7"))); }, "seed",
       Kind::Type, "whole number, got str"},
      {"a real where a whole number belongs",
       [&] { ReadBatchRequest(typed("threads", GivenValue::OfReal(2, "2.0", "float"))); }, "threads",
       Kind::Type, "whole number"},
      {"a flag for a number",
       [&] { ReadBatchRequest(typed("seed", GivenValue::OfFlag(true, "True", "bool"))); }, "seed", Kind::Type,
       "got bool"},
      {"a huge number",
       [&] { ReadBatchRequest(typed("seed", GivenValue::OfWhole(INT64_MAX, "2**70", "int"))); }, "seed",
       Kind::Value, "got 2**70"},
      {"an unknown key", [&] { ReadBatchRequest(typed("stop", Whole(3))); }, "stop", Kind::Type,
       "no parameter of batch"},
      {"runs missing", [] { ReadBatchRequest(Text({})); }, "runs", Kind::Type, "must be given"},
      {"a mix over 100",
       [] {
         // 60 + 30 + 20 is 110, though each share alone is within range.
         ReadBatchRequest(Text({{"runs", {"1"}}, {"mixes", {"S=60/30/20"}}}));
       },
       "mixes.S", Kind::Value, "at most 100"},
      {"an approach named twice",
       [] {
         // The two mixes are equal, and still refused: naming an approach twice is the mistake,
         // whether or not the values agree.
         ReadBatchRequest(Text({{"runs", {"1"}}, {"mixes", {"W=1/1/1", "W=1/1/1"}}}));
       },
       "mixes", Kind::Value, "names approach W twice"},
      {"an unordered mix",
       [&] {
         // A set has no order, so its numbers could not be told apart as straight, right and exit.
         ReadBatchRequest(typed("mixes", Map({{Str("W"), GivenValue::OfOther("{1}", "set")}})));
       },
       "mixes.W", Kind::Type, "got set"},
      {"a shard past the runs",
       [] {
         // Four shards of three runs would leave one shard with nothing to play.
         ReadBatchRequest(Text({{"runs", {"3"}}, {"shard", {"1/4"}}}));
       },
       "shard", Kind::Value, "as many shares as there are runs"},
      {"the swept approach's mix",
       [] {
         ReadSweepRequest(Text({{"approach", {"W"}}, {"mixes", {"W=1/1/1"}}}));
       },
       "mixes.W", Kind::Value, "must leave out W"},
      {"too many runs for the shares",
       [] {
         // The limit is on the runs of all shares together: 21 times 47619 is 999999, while 21
         // times 50000 is 1050000.
         ReadSweepRequest(Text({{"approach", {"W"}}, {"runs", {"50000"}}}));
       },
       "runs", Kind::Value, "at most 47619 for 21 shares"},
      {"shares that fall",
       [] {
         ReadSweepRequest(Text({{"approach", {"W"}}, {"straight", {"50:0:10"}}}));
       },
       "straight", Kind::Value, "FROM:TO:STEP"},
      {"A the same as B",
       [] {
         ReadCompareRequest(Text({{"a", {"E=0/0/0"}}, {"b", {"E=0/0/0"}}}));
       },
       "b", Kind::Value, "must differ from"},
      {"a confidence of 1",
       [] {
         ReadCompareRequest(Text({{"b", {"W=1/1/1"}}, {"confidence", {"1"}}}));
       },
       "confidence", Kind::Value, "below 1"},
      {"a confidence too close to 1",
       [] {
         // As a double this is still below 1, so it gets past the check of the case before and
         // needs a refusal of its own.
         ReadCompareRequest(Text({{"b", {"W=1/1/1"}}, {"confidence", {"0.9999999999999999"}}}));
       },
       "confidence", Kind::Value, "too close to 1"},
      {"no target", [] { ReadPlanRequest(Text({})); }, "half_width", Kind::Value, "in percent of its mean)"},
      {"both targets",
       [] {
         ReadPlanRequest(Text({{"half_width", {"1"}}, {"relative", {"1"}}}));
       },
       "half_width", Kind::Value, "not both"},
      {"a pilot past max_runs",
       [] {
         ReadPlanRequest(Text({{"relative", {"1"}}, {"pilot", {"20"}}, {"max_runs", {"10"}}}));
       },
       "pilot", Kind::Value, "at most"},
      {"an unknown figure",
       [] {
         ReadPlanRequest(Text({{"relative", {"1"}}, {"figures", {"W_speed"}}}));
       },
       "figures", Kind::Value, "W_speed"},
      {"a frame after STOP",
       [] {
         ReadRunRequest(Text({{"stop_at_frame", {"600"}}, {"frame", {"700"}}}), RunAsked::Picture,
                        ManualClock());
       },
       "frame", Kind::Value, "never shown"},
      {"a picture's frame in a run of figures",
       [] {
         // Frame is a parameter when a picture is asked for; for figures the same key is unknown,
         // hence Type and not Value.
         ReadRunRequest(Text({{"frame", {"7"}}}), RunAsked::Figures, ManualClock());
       },
       "frame", Kind::Type, "no parameter"},
      {"no files",
       [] {
         // An empty list is of the right sort, so the refusal is about its value.
         ReadSummaryRequest(Arguments{Arguments::Syntax::Typed, {}}.Set("paths", List({})));
       },
       "paths", Kind::Value, "at least one"},
      {"a NUL in a file's name",
       [] {
         // The length is given because the literal would otherwise end at the NUL and the name
         // would be just "a".
         ReadSummaryRequest(Text({{"paths", {std::string("a\0b", 3)}}}));
       },
       "paths", Kind::Value, "\\0"},
      {"a pause at STOP's frame",
       [] {
         // The two frames are equal here: a pause in the very frame of STOP is already too late.
         ReadWindowRequest(Text({{"stop_at_frame", {"700"}}, {"pause_at_frame", {"700"}}}));
       },
       "pause_at_frame", Kind::Value, "before"},
      {"a speed past Min",
       [] {
         ReadWindowRequest(Text({{"speed", {"101"}}}));
       },
       "speed", Kind::Value, "0 to 100"},
  };
  for (const auto& c : cases) {
    // Each row reads once, and parameter, kind and message are checked on that one error.
    const InputError error = Refusal(c.read);
    EXPECT_EQ(error.Parameter(), c.parameter) << c.what;
    EXPECT_EQ(error.KindOf(), c.kind) << c.what;
    EXPECT_THAT(error.what(), HasSubstr(c.problem)) << c.what;
  }
}

TEST(Requests, TheLastSeedsAreTakenUpToTheLastOne) {
  const auto batchFrom = [](std::uint64_t seed) {
    return ReadBatchRequest(Text({{"runs", {"10"}}, {"seed", {std::to_string(seed)}}}));
  };
  // Ten runs from 4294967286 use the seeds up to 4294967295 exactly; one higher, the tenth would
  // need 4294967296.
  EXPECT_EQ(batchFrom(kLastSeed - 9).firstSeed, kLastSeed - 9) << "its tenth run has the last seed";
  EXPECT_THAT(Refusal([&] { batchFrom(kLastSeed - 8); }).what(), HasSubstr("at most 4294967286"));
  // A single run needs one seed, so here the last seed itself is a valid start.
  EXPECT_EQ(ReadRunRequest(Text({{"seed", {"4294967295"}}}), RunAsked::Figures, ManualClock()).seed,
            kLastSeed);
  const auto planFrom = [](std::uint64_t seed) {
    return ReadPlanRequest(
        Text({{"relative", {"1"}}, {"max_runs", {"20"}}, {"seed", {std::to_string(seed)}}}));
  };
  // The room kept is for max_runs, not for the pilot: 20 runs from the last seed less 19 end on
  // the last seed.
  EXPECT_EQ(planFrom(kLastSeed - 19).batch.firstSeed, kLastSeed - 19)
      << "seeds for the most runs it may play";
  EXPECT_THROW(planFrom(kLastSeed - 18), InputError);
}

TEST(Requests, WholeNumbersFromTextAreDecimalDigitsOnly) {
  // Leading zeros do not mean octal: "010" is ten, as std::stoi reads it in base 10.
  for (const char* good : {"010", "0", "000"})
    EXPECT_EQ(ReadWindowRequest(Text({{"speed", {good}}})).speed, std::stoi(good)) << good;
  // Signs, spaces and exponents are refused although common number readers take some of them:
  // std::stoi would read "+1" and " 1" as 1, and stop at the x of "0x10" with 0.
  for (const char* bad : {"", "-1", "+1", " 1", "1 ", "0x10", "1e3", "1.5", "ten"})
    EXPECT_THAT(Refusal([&] {
                  ReadWindowRequest(Text({{"speed", {bad}}}));
                }).what(),
                HasSubstr("decimal digits"))
        << bad;
}

TEST(Requests, AMessageSpellsEveryParameterItMentionsAsTheFrontEndDoes) {
  const InputError error = Refusal([] {
    ReadPlanRequest(Text({{"relative", {"1"}}, {"pilot", {"20"}}, {"max_runs", {"10"}}}));
  });
  // Spells a key as a command-line option: max_runs becomes --max-runs.
  const auto shout = [](std::string_view key) {
    std::string spelled = "--" + std::string(key);
    std::replace(spelled.begin(), spelled.end(), '_', '-');
    return spelled;
  };
  // The speller is applied to the parameter refused and also to the one mentioned inside the
  // sentence; what() below gives both as the plain keys.
  EXPECT_EQ(error.Worded(shout), "--pilot: must be at most --max-runs (10), got 20");
  EXPECT_EQ(std::string(error.what()), "pilot: must be at most max_runs (10), got 20");
}

TEST(Requests, ASweepTakesItsSharesAsTextOrAsAnEvenlySpacedList) {
  const Arguments typed = Arguments{Arguments::Syntax::Typed, {}}
                              .Set("approach", Str("N"))
                              .Set("straight", List({Whole(20), Whole(45), Whole(70)}));
  EXPECT_EQ(ReadSweepRequest(typed).shares.Shares(), (std::vector<int>{20, 45, 70}));
  // Steps of 25 from 20 reach 70 exactly, so the text gives the same three shares as the list.
  EXPECT_EQ(ReadSweepRequest(Text({{"approach", {"N"}}, {"straight", {"20:70:25"}}})).shares.Shares(),
            (std::vector<int>{20, 45, 70}));
  // The gaps are 10 and 20, which no single STEP can express.
  const Arguments uneven = Arguments{Arguments::Syntax::Typed, {}}
                               .Set("approach", Str("N"))
                               .Set("straight", List({Whole(0), Whole(10), Whole(30)}));
  EXPECT_THAT(Refusal([&] { ReadSweepRequest(uneven); }).what(), HasSubstr("evenly spaced"));
}

// The ends of what the limits allow are allowed: a sweep of one share (FROM equal to TO), and
// the picture of the very frame STOP is pressed in, a plan's pilot of all the runs it allows.
TEST(Requests, TakeTheEndsOfWhatTheyAllow) {
  EXPECT_EQ(ReadSweepRequest(Text({{"approach", {"W"}}, {"straight", {"20:20:1"}}})).shares.Shares(),
            (std::vector<int>{20}));
  // The largest share there is: a further step to 105 would be no share, so the sweep must end
  // after this one.
  EXPECT_EQ(ReadSweepRequest(Text({{"approach", {"W"}}, {"straight", {"100:100:5"}}})).shares.Shares(),
            (std::vector<int>{100}));
  const RunRequest stopped = ReadRunRequest(Text({{"stop_at_frame", {"600"}}, {"frame", {"600"}}}),
                                            RunAsked::Picture, ManualClock());
  // Compared with frame 700 above, which is refused: the frame of STOP is the last one that can be
  // pictured.
  EXPECT_EQ(stopped.frames, (std::vector<int>{600}));
  EXPECT_EQ(stopped.stopAtFrame, 600);
  const ReplicationRequest allPilot =
      ReadPlanRequest(Text({{"relative", {"1"}}, {"pilot", {"20"}}, {"max_runs", {"20"}}}));
  EXPECT_EQ(allPilot.pilot, 20) << "a pilot of all the runs allowed";
  EXPECT_EQ(allPilot.mostRuns, 20);
}

// No threads would play no run and never end: every study refuses them, by name.
TEST(Requests, RefuseNoThreads) {
  // Whatever else each request requires is given, so that threads is the one thing left to refuse.
  const std::function<void()> reads[] = {
      [] {
        ReadBatchRequest(Text({{"runs", {"10"}}, {"threads", {"0"}}}));
      },
      [] {
        ReadSweepRequest(Text({{"approach", {"W"}}, {"threads", {"0"}}}));
      },
      [] {
        ReadCompareRequest(Text({{"b", {"W=60/20/13"}}, {"threads", {"0"}}}));
      },
      [] {
        ReadPlanRequest(Text({{"relative", {"5"}}, {"threads", {"0"}}}));
      },
  };
  for (const auto& read : reads) EXPECT_EQ(Refusal(read).Parameter(), "threads");
}

// The studies a front end offers: each its command's request, a name no other has, and its
// window's mixes one of its own parameters.
TEST(Requests, TheStudiesAreTheirRequestsAndNamedAsTheyAreOnly) {
  std::vector<std::string> names;
  for (const StudyKind& study : StudyKinds()) {
    names.emplace_back(study.name);
    const Parameters& parameters = study.parameters();
    // The key under which the window's mixes are filled in must exist in the study's own list, or
    // the filled value would be an unknown parameter.
    EXPECT_TRUE(std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& p) {
      return p.key == study.windowMixesKey;
    })) << study.name;
    // The addresses are compared: the lookup must give the very entry of the table, not an equal
    // copy.
    EXPECT_EQ(&StudyNamed({"study", GivenValue::OfText(std::string(study.name)), Arguments::Syntax::Text}),
              &study);
  }
  // The order counts as well, since the tests below take batch, sweep, compare and plan by their
  // index 0, 1, 2 and 4.
  EXPECT_THAT(names, testing::ElementsAre("batch", "sweep", "compare", "design", "plan"));
  // The first two are names that every JavaScript object inherits, so a lookup in a plain object
  // would find them. The others differ from a study's name by a capital, a space or everything:
  // the match must be exact.
  for (const std::string given : {"constructor", "__proto__", "Batch", "batch ", ""}) {
    const InputError refused = Refusal([&] {
      StudyNamed({"study", GivenValue::OfText(given), Arguments::Syntax::Text});
    });
    EXPECT_EQ(refused.Parameter(), "study");
    // The problem alone, without the parameter's name before it, and with the unknown name quoted
    // as it was given.
    EXPECT_EQ(refused.ProblemWorded([](std::string_view key) { return std::string(key); }),
              "must be batch, sweep, compare, design or plan, got '" + given + "'");
  }
  // A list is not a name at all, so this is a wrong sort of value and not an unknown one.
  EXPECT_EQ(Refusal([] { StudyNamed({"study", List({}), Arguments::Syntax::Typed}); }).KindOf(), Kind::Type);
}

// A field of mixes left empty beside the editors takes theirs; a sweep's approach varied keeps
// the mix the shares give it, so its editor's is left out, and what is given stays as given.
TEST(Requests, TheWindowsMixesFillOnlyAFieldOfMixesLeftEmptyAndNeverTheApproachVaried) {
  MixSet window = DefaultMixSet();
  window[Approach::W] = {60, 20, 13};
  window[Approach::N] = {10, 80, 5};
  // Flattens the mixes to one text for easy comparison, each followed by a space; an empty text
  // means that nothing is taken from the window.
  const auto letters = [](const std::vector<std::pair<Approach, MovementMix>>& mixes) {
    std::string shown;
    for (const auto& [a, mix] : mixes) shown += ApproachMixText(a, mix) + " ";
    return shown;
  };
  const StudyKind& batch = StudyKinds()[0];
  const StudyKind& sweep = StudyKinds()[1];
  const StudyKind& compare = StudyKinds()[2];
  struct Case {
    const StudyKind* study;
    Arguments arguments;
    // An approach that does not exist, Q, leaves out nothing, as the refusal is left to the
    // reading of the request. For compare the window stands in for a: giving b alone still takes
    // all four mixes, giving a takes none.
    std::string taken;
  };
  const Case cases[] = {
      {&batch, Text({}), "W=60/20/13 S=40/30/20 E=40/30/20 N=10/80/5 "},
      {&batch, Text({{"mixes", {"S=50/25/16"}}}), ""},
      {&sweep, Text({{"approach", {"W"}}}), "S=40/30/20 E=40/30/20 N=10/80/5 "},
      {&sweep, Text({{"approach", {"N"}}}), "W=60/20/13 S=40/30/20 E=40/30/20 "},
      {&sweep, Text({{"approach", {"Q"}}}), "W=60/20/13 S=40/30/20 E=40/30/20 N=10/80/5 "},
      {&compare, Text({{"b", {"W=50/25/16"}}}), "W=60/20/13 S=40/30/20 E=40/30/20 N=10/80/5 "},
      {&compare, Text({{"a", {"W=50/25/16"}}}), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(letters(WindowMixesFor(*c.study, c.arguments, window)), c.taken) << c.study->name;
  // What a sweep takes reads as its mixes.
  Arguments taken = Text({{"approach", {"W"}}, {"runs", {"5"}}});
  std::vector<std::pair<GivenValue, GivenValue>> entries;
  // Builds the map a front end would set, with texts for letters and mixes. W is not in it, which
  // the sweep needs, as it refuses a mix for the approach it varies.
  for (const auto& [a, mix] : WindowMixesFor(sweep, taken, window))
    entries.emplace_back(GivenValue::OfText(std::string(1, ApproachLetter(a))),
                         GivenValue::OfText(MixText(mix)));
  taken.Set("mixes", GivenValue::OfMap(std::move(entries), "", "map"));
  // N comes from the window's 10/80/5 and not from the defaults, so the mixes survive the way out
  // to text and back.
  EXPECT_EQ(ReadSweepRequest(taken).otherMixes[Approach::N], (MovementMix{10, 80, 5}));
}

// What a form shows of each field: the default's first words as its hint, the whole default in
// its tip, the editors' mixes for the field they fill, and a mark only where a value is needed.
TEST(Requests, AFormShowsEachFieldsDefaultAndMarksTheOnesToGive) {
  // Angle brackets make it visible where a tip mentions a parameter through the front end's
  // speller.
  const auto spell = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  const StudyKind& sweep = StudyKinds()[1];
  const auto form = [&](std::string_view key) {
    for (const Parameter& parameter : sweep.parameters())
      if (parameter.key == key) return FormOf(parameter, sweep, spell);
    // Reached only when no parameter has the key; the empty form lets the remaining checks run.
    ADD_FAILURE() << key;
    return ParameterForm{};
  };
  EXPECT_TRUE(form("approach").required);
  EXPECT_EQ(form("approach").hint, "");
  // The closing bracket belongs to the tip, which puts the meaning of the mark in parentheses at
  // its end.
  EXPECT_THAT(form("approach").tip, testing::EndsWith(std::string(kRequiredMeaning) + ")"));
  EXPECT_FALSE(form("seed").required);
  // The hint stops at the comma of the default's description, while the tip checked next has the
  // whole of it.
  EXPECT_EQ(form("seed").hint, "drawn at random");
  EXPECT_THAT(form("seed").tip, HasSubstr("drawn at random, and given with the result"));
  EXPECT_EQ(form("runs").hint, "100");
  EXPECT_EQ(form("mixes").hint, "the editors' mixes");
  const StudyKind& plan = StudyKinds()[4];
  for (const Parameter& parameter : plan.parameters()) {
    const ParameterForm shown = FormOf(parameter, plan, spell);
    if (parameter.key == "half_width") {
      // Either of the two targets will do, so the tip has to point to the other one, spelled as
      // the front end spells it.
      EXPECT_THAT(shown.tip, HasSubstr("this or <relative>"));
    }
    EXPECT_EQ(shown.label.find('_'), std::string::npos) << parameter.key;
    // The mark follows from the default alone: a field is required exactly when its description of
    // a default is empty.
    EXPECT_EQ(shown.required, parameter.byDefault.empty()) << parameter.key;
  }
  // A scenario B a line: the form's tip says a further B is a further line.
  const StudyKind& compare = StudyKinds()[2];
  for (const Parameter& parameter : compare.parameters()) {
    const std::string tip = FormOf(parameter, compare, spell).tip;
    // Comparing the two truths checks both directions: b must end with these words, and no other
    // field of compare may.
    EXPECT_EQ(tip.ends_with(std::string("; ") + std::string(kWholeLinesMeaning)), parameter.key == "b")
        << tip;
  }
}

}  // namespace
