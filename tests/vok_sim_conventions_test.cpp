// The command line's conventions, on the real program: "-" for the standard streams, pictures
// named as pictures, scenarios that must differ, help that says what is required, p-values
// printed one way, and studies without a seed that do not share their runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/tool_runner.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using Json = nlohmann::json;

// What a shell command printed, and its status.
Outcome Shell(const std::string& command) {
  Outcome o{0, "", ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) o.out.append(buffer, n);
  const int status = ::pclose(pipe);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return o;
}

const std::string kProgram = VOK_SIM_PROGRAM;

TEST(VokSimConventions, ADashIsTheStandardOutputAndTheStandardInput) {
  // The CSV on the standard output, summarised from the standard input: the batch's summary.
  const Outcome piped =
      Shell(kProgram + " batch --runs 300 --seed 5 --csv - --json >/dev/null 2>&1; " + kProgram +
            " batch --runs 300 --seed 5 --csv - | head -301 | " + kProgram + " summarize -");
  const Outcome batch = RunTool({"batch", "--runs", "300", "--seed", "5"});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, batch.out);
}

// A file that can be read only once is read once: a FIFO, /dev/stdin and a process
// substitution give the summary of the file they carry, alone or with others.
TEST(VokSimConventions, SummarizeReadsWhatCanBeReadOnlyOnce) {
  const std::string folder =
      std::filesystem::temp_directory_path() / ("vok-sim-read-once-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string sim = "timeout 60 " + kProgram;
  const Outcome made = Shell(sim + " batch --runs 300 --seed 5 --csv " + folder + "/a.csv >/dev/null; " +
                             sim + " batch --runs 200 --seed 305 --csv " + folder + "/b.csv >/dev/null");
  ASSERT_EQ(made.status, 0);
  const Outcome batch = RunTool({"batch", "--runs", "500", "--seed", "5"});
  const std::string a = folder + "/a.csv", b = folder + "/b.csv", fifo = folder + "/f.csv";
  const struct {
    const char* shows;
    std::string command;  // run by bash
  } cases[] = {
      {"a FIFO",
       "mkfifo " + fifo + "; (cat " + b + " > " + fifo + " &); " + sim + " summarize " + fifo + " " + a},
      {"/dev/stdin", "cat " + a + " | " + sim + " summarize /dev/stdin " + b},
      {"process substitutions", sim + " summarize <(cat " + b + ") <(cat " + a + ")"},
      {"- and a process substitution", "cat " + b + " | " + sim + " summarize - <(cat " + a + ")"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(fifo);
    std::string quoted = c.command;
    for (std::size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 4)
      quoted.replace(at, 1, "'\\''");
    const Outcome o = Shell("bash -c '" + quoted + "' 2>&1");
    EXPECT_EQ(o.status, 0) << c.shows << ": " << o.out;
    EXPECT_EQ(o.out, batch.out) << c.shows;
  }
  std::filesystem::remove_all(folder);
}

TEST(VokSimConventions, ArgumentsThatBreakAConventionGetStatus2AndAHint) {
  const BadInput cases[] = {
      {{"compare", "--runs", "10"}, "must differ from --a"},
      {{"compare", "--runs", "10", "--a", "N=1/2/3", "--b", "N=1/2/3"}, "give --b such as W=60/20/13"},
      {{"run", "--png", "picture.jpg"}, "--png: expected a file ending in .png, got 'picture.jpg'"},
      {{"batch", "--runs", "10", "--plot", "plot.gif"}, "--plot: expected a file ending in .png"},
      {{"sweep", "--approach", "W", "--straight", "0:100:50", "--plot", "s"},
       "--plot: expected a file ending in .png"},
      {{"design", "--factor", "W.straight=0:100:50", "--plot", "d.jpg"},
       "--plot: expected a file ending in .png"},
      {{"compare", "--runs", "10", "--b", "W=1/1/1", "--plot", "c.PNGX"},
       "--plot: expected a file ending in .png"},
      {{"plan", "--seed", "1"}, "give the target as --half-width (in the figure's unit) or as --relative"},
      {{"plan", "--seed", "1"}, "(see vok-sim plan --help)"},
      {{"plan", "--half-width", "1", "--figure", "W_speed"},
       "must name figures such as W_capacity, got 'W_speed'"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
}

// A flag takes no value, and an option taken once, flag or value, is refused the second time,
// as a figure named twice is; arguments not expected are named in the order given.
TEST(VokSimConventions, FlagsTakeNoValueAndNothingTakenOnceIsGivenTwice) {
  const BadInput cases[] = {
      {{"run", "--seed", "1", "--json=0"}, "--json: is a flag and takes no value; got '--json=0'"},
      {{"run", "--seed", "1", "--json=false"}, "--json: is a flag and takes no value"},
      {{"run", "--seed", "1", "--json="}, "--json: is a flag and takes no value; got '--json='"},
      {{"batch", "--runs", "2", "--seed", "1", "--json=yes"}, "--json: is a flag"},
      {{"summarize", "--json=2", "x.csv"}, "--json: is a flag"},
      {{"run", "--seed", "1", "--json", "--json"}, "--json: is given twice"},
      {{"plan", "--seed", "1", "--half-width", "9", "--json", "--json"}, "--json: is given twice"},
      {{"run", "--seed", "1", "--seed", "1"}, "--seed: is given twice"},
      {{"batch", "--runs", "2", "--runs", "3"}, "--runs: is given twice"},
      {{"batch", "--runs", "2", "--csv", "a.csv", "--csv", "b.csv"}, "--csv: is given twice"},
      {{"sweep", "--approach", "W", "--straight", "0:100:50", "--straight", "0:100:50"},
       "--straight: is given twice"},
      {{"plan", "--seed", "1", "--half-width", "9", "--figure", "W_capacity", "--figure", "W_capacity"},
       "--figure: must name each figure once, got 'W_capacity'"},
      {{"sweep", "--approach", "W", "--straight", "0", "50", "100"},
       "these arguments were not expected: '50' '100'"},
      {{"run", "--seed", "1", "a\x1b[31m", "b"}, R"(not expected: 'a\x1b[31m' 'b')"},
      {{"sweep", "--approach", "W", "--straight", "0,50,100"}, "--straight: must be FROM:TO:STEP"},
  };
  for (const BadInput& c : cases) ExpectRejected(c);
  EXPECT_EQ(RunTool({"run", "--seed", "1", "--", "--json=0"}).status, 2) << "after --, no option";
  EXPECT_EQ(RunTool({"run", "--seed", "1", "--json"}).status, 0);
}

// The sweep's help offers the forms the command line reads, and no other.
TEST(VokSimConventions, SweepHelpDescribesTheSharesItReads) {
  const Outcome help = RunTool({"sweep", "--help"});
  EXPECT_THAT(help.out, HasSubstr("FROM:TO:STEP"));
  EXPECT_THAT(help.out, Not(HasSubstr("list")));
}

TEST(VokSimConventions, PlanHelpSaysWhatIsRequiredAndListsTheFiguresReadably) {
  const Outcome help = RunTool({"plan", "--help"});
  EXPECT_THAT(help.out, HasSubstr("this or --relative is required"));
  EXPECT_THAT(help.out, HasSubstr("this or --half-width is required"));
  EXPECT_THAT(help.out, HasSubstr("Figures (--figure NAME):\n  W_straight"));
  EXPECT_THAT(help.out, Not(HasSubstr("1.79769")));
  EXPECT_THAT(help.out, HasSubstr("N_catch_up_mean"));
  std::size_t longest = 0;
  for (std::size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1)
    longest = std::max(longest, end - start);
  EXPECT_LT(longest, 200u) << "no 36-name line";
}

// A p-value too small for a double is "<1e-300" in the table and null in JSON, never 0.
TEST(VokSimConventions, PValuesBelowTheLeastPrintedAreSaidSo) {
  const std::vector<std::string> compare = {"compare", "--runs", "400", "--seed", "3", "--b", "W=100/0/0"};
  const Outcome text = RunTool(compare);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_THAT(text.out, HasSubstr("<1e-300"));
  std::vector<std::string> json = compare;
  json.push_back("--json");
  const Json figures = Json::parse(RunTool(json).out)["figures"];
  const Json& straight = figures["W_straight"];
  EXPECT_FALSE(straight["t"].is_null());
  EXPECT_TRUE(straight["p"].is_null()) << straight;
  for (const auto& [name, figure] : figures.items()) EXPECT_NE(figure["p"], 0.0) << name;
}

// Studies started without a seed draw their first seed at random: two batches started one
// after the other share no run, where seeds from the clock would have shared nearly all.
TEST(VokSimConventions, BatchesWithoutASeedDoNotShareRuns) {
  const std::string batch = kProgram + " batch --runs 100000 --threads 2 --json";
  const Json first = Json::parse(Shell(batch).out);
  const Json second = Json::parse(Shell(batch).out);
  const std::uint32_t a = first["first_seed"], b = second["first_seed"];
  EXPECT_TRUE(a + 99999u < b || b + 99999u < a) << a << " and " << b;
  EXPECT_EQ(first["last_seed"].get<std::uint32_t>(), a + 99999u);
}

}  // namespace
