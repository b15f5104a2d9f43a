// vok-sim design as a user calls it: each point is the batch of its mixes and seeds, a design
// of W's Straight share alone is the sweep of W, and the CSV has a row per point.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/tool_runner.h"

namespace {

using Json = nlohmann::json;
using testing::HasSubstr;

// Runs the design command, mostly beside a batch or a sweep that should play the same runs, and
// compares their JSON, CSV and pictures exactly, with no tolerance. JsonOf carries most of the
// JSON checks: it runs the tool, records a failure with the error output if the status is not 0,
// and parses what was printed. The check on the status does not stop it, since gtest's ASSERT
// macros cannot be used in a function that returns a value; output that is not JSON then makes the
// parse throw. Both sides of a comparison need the same runs, seed and mixes, since these decide
// the figures.
Json JsonOf(const std::vector<std::string>& args) {
  const Outcome o = RunTool(args);
  EXPECT_EQ(o.status, 0) << o.err;
  return Json::parse(o.out);
}

TEST(VokSimDesign, EachPointsFiguresAreThoseOfTheBatchOfItsMixesAndSeeds) {
  // The steps 10:50:40 give S.right 10 and 50, which with W.straight 20 and 75 make the four
  // points.
  const Json design =
      JsonOf({"design", "--factor", "S.right=10:50:40", "--factor", "W.straight=20,75", "--mix", "S=30/30/30",
              "--runs", "30", "--seed", "11", "--threads", "3", "--json"});
  ASSERT_EQ(design["points"].size(), 4u);
  EXPECT_EQ(design["runs"], 30);
  EXPECT_EQ(design["first_seed"], 11);
  // Thirty runs from seed 11 take the seeds 11 to 40, both ends included.
  EXPECT_EQ(design["last_seed"], 40);
  for (const Json& point : design["points"]) {
    // One thread here against three for the design: the figures must not depend on how the runs
    // are shared out.
    std::vector<std::string> batch = {"batch", "--runs", "30", "--seed", "11", "--threads", "1", "--json"};
    for (const auto& [approach, mix] : point["mixes"].items()) {
      batch.push_back("--mix");
      batch.push_back(
          fmt::format("{}={}/{}/{}", approach, mix[0].get<int>(), mix[1].get<int>(), mix[2].get<int>()));
    }
    EXPECT_EQ(point["figures"], JsonOf(batch)["figures"]) << point["levels"];
    EXPECT_EQ(point["runs"], 30);
  }
  // The last factor varies fastest, so the second point still has the first S.right, 10, with the
  // second W.straight, 75.
  EXPECT_EQ(design["points"][1]["levels"], (Json{{"S.right", 10}, {"W.straight", 75}}));
  // Straight stays 30 from --mix and Right is set to 10, which leaves 60. Exit becomes 40, not the
  // 30 that --mix gave.
  EXPECT_EQ(design["points"][1]["mixes"]["S"], (Json{30, 10, 40})) << "Exit follows Right, two thirds of 60";
}

// The members in the order the command line has always written them, which scripts may read.
TEST(VokSimDesign, WritesItsMembersInTheirOrder) {
  const Outcome o =
      RunTool({"design", "--factor", "W.straight=20,75", "--runs", "3", "--seed", "1", "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Takes an ordered_json because plain nlohmann::json sorts an object's members by name, which
  // would hide the order written.
  const auto keys = [](const nlohmann::ordered_json& object) {
    std::vector<std::string> names;
    for (const auto& [name, value] : object.items()) names.push_back(name);
    return names;
  };
  const auto design = nlohmann::ordered_json::parse(o.out);
  // ElementsAre fixes the number of names too, so a member added to the output must be added here.
  EXPECT_THAT(keys(design), testing::ElementsAre("factors", "design", "lhs", "runs", "first_seed",
                                                 "last_seed", "points", "skipped", "effects", "frontier"));
  EXPECT_THAT(keys(design["points"][0]), testing::ElementsAre("levels", "mixes", "runs", "figures"));
  EXPECT_THAT(keys(design["points"][0]["mixes"]), testing::ElementsAre("W", "S", "E", "N"));
  EXPECT_THAT(keys(design["points"][0]["figures"]["W_capacity"]),
              testing::ElementsAre("mean", "sd", "min", "max", "ci95"));
}

TEST(VokSimDesign, ADesignOfOneApproachsStraightShareIsItsSweep) {
  const Json design = JsonOf({"design", "--factor", "E.straight=0:100:25", "--mix", "N=10/80/5", "--runs",
                              "25", "--seed", "3", "--json"});
  const Json sweep = JsonOf({"sweep", "--approach", "E", "--straight", "0:100:25", "--mix", "N=10/80/5",
                             "--runs", "25", "--seed", "3", "--json"});
  ASSERT_EQ(design["points"].size(), sweep["shares"].size());
  for (std::size_t i = 0; i < sweep["shares"].size(); ++i) {
    const Json &point = design["points"][i], &share = sweep["shares"][i];
    // The design writes a mix as an array, Straight, Right, Exit, while the sweep names each
    // share.
    EXPECT_EQ(point["mixes"]["E"],
              (Json{share["mix"]["straight"], share["mix"]["right"], share["mix"]["exit"]}));
    EXPECT_EQ(point["figures"], share["figures"]) << "at " << share["mix"];
  }
  EXPECT_TRUE(design["skipped"].empty());
  // Without --limit there is no frontier to tell, and the member is null rather than left out.
  EXPECT_TRUE(design["frontier"].is_null());
}

TEST(VokSimDesign, ListsTheSkippedAndTellsTheFrontierInText) {
  const Outcome o = RunTool({"design", "--factor", "W.straight=60:100:20", "--factor", "W.right=0:40:20",
                             "--runs", "20", "--seed", "2", "--limit", "W_capacity>=1000"});
  ASSERT_EQ(o.status, 0) << o.err;
  // Straight 60, 80, 100 by Right 0, 20, 40 makes nine points. Those whose two shares pass 100 are
  // skipped: 80+40, 100+20 and 100+40.
  EXPECT_THAT(o.out, HasSubstr("6 of 9 points played (3 skipped)"));
  EXPECT_THAT(o.out, HasSubstr("skipped W.straight 80, W.right 40: W.right 40 is above the 20"));
  EXPECT_THAT(o.out, HasSubstr("frontier of W_capacity>=1000"));
  EXPECT_THAT(o.out, HasSubstr("W.straight 60: up to 40"));
  EXPECT_THAT(o.out, HasSubstr("standardized regression coefficients"));
}

class VokSimDesignFiles : public ToolFilesTest {};

TEST_F(VokSimDesignFiles, TheCsvHasARowPerPointWithItsLevelsMixesAndIntervals) {
  const std::string csv = PathOf("d.csv");
  const Outcome o =
      RunTool({"design", "--factor", "N.exit=0,10", "--runs", "5", "--seed", "1", "--csv", csv, "--json"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string text = ReadFile(csv);
  const std::string header = text.substr(0, text.find('\n'));
  EXPECT_THAT(header, testing::StartsWith("N.exit,W_straight_share,W_right_share,W_exit_share,"));
  EXPECT_THAT(header, HasSubstr(",runs,W_straight_mean,W_straight_ci95_low,W_straight_ci95_high,"));
  // The header and one row for each of the two levels, each ended by a line break.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // The level 10, then the mixes of W, S, E and N, then the 5 runs. Only N's Exit differs from the
  // 40/30/20 of the others.
  EXPECT_THAT(text, HasSubstr("\n10,40,30,20,40,30,20,40,30,20,40,30,10,5,"));
  const Json design = Json::parse(o.out);
  EXPECT_EQ(design["points"].size(), 2u);
  const Outcome toStdout =
      RunTool({"design", "--factor", "N.exit=0,10", "--runs", "5", "--seed", "1", "--csv", "-"});
  // Only the start is compared, as long as the file's text, so whatever is printed after the rows
  // is not checked.
  EXPECT_EQ(toStdout.out.substr(0, text.size()), text);
}

// The plot changes nothing printed; one Straight share's is the sweep's picture itself.
TEST_F(VokSimDesignFiles, ThePlotIsDrawnBesideTheSameOutputAndOneStraightSharesIsTheSweeps) {
  const std::vector<std::string> grid = {
      "design", "--factor", "W.straight=0:100:50", "--factor", "S.right=0:60:30", "--runs", "10", "--seed",
      "2",      "--limit",  "W_fall_back<=5"};
  for (const bool json : {false, true}) {
    std::vector<std::string> alone = grid, plotted = grid;
    // The comma keeps both calls under the if, so the two commands differ in --plot alone.
    if (json) alone.push_back("--json"), plotted.push_back("--json");
    plotted.insert(plotted.end(), {"--plot", PathOf("d.png")});
    const Outcome withoutPlot = RunTool(alone), withPlot = RunTool(plotted);
    ASSERT_EQ(withPlot.status, 0) << withPlot.err;
    EXPECT_EQ(withoutPlot.out, withPlot.out) << "json " << json;
    EXPECT_EQ(ReadFile(PathOf("d.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
  }
  const Outcome design = RunTool({"design", "--factor", "N.straight=10:90:20", "--runs", "15", "--seed", "4",
                                  "--plot", PathOf("design.png")});
  const Outcome sweep = RunTool({"sweep", "--approach", "N", "--straight", "10:90:20", "--runs", "15",
                                 "--seed", "4", "--plot", PathOf("sweep.png")});
  ASSERT_EQ(design.status, 0) << design.err;
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  // Compared inside EXPECT_TRUE so that a mismatch does not print the bytes of two pictures.
  EXPECT_TRUE(ReadFile(PathOf("design.png")) == ReadFile(PathOf("sweep.png")));
}

}  // namespace
