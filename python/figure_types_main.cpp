// Writes vok_sim/_figure_types.py: the TypedDicts of a run's figures and of a batch's columns,
// from the library's one table of figures and its list of columns, so that the types mypy
// checks are the library's own. Usage: vok_sim_figure_types FILE
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "python/column_types.h"
#include "study/batch_columns.h"
#include "study/figures.h"

namespace {

std::string Module() {
  std::string text =
      "\"\"\"The types of a run's figures and of a batch's columns, written by the build from the\n"
      "library's table of figures; do not edit.\"\"\"\n\n"
      "from typing import TypedDict\n\n"
      "import numpy as np\n"
      "import numpy.typing as npt\n\n\n"
      "class RunFigures(TypedDict):\n"
      "    \"\"\"Run.figures: every figure by name. Counts and capacities are whole numbers in every run;\n"
      "    a catch-up mean is None where no straight vehicle of the approach has a gap.\"\"\"\n\n";
  for (const Figure& figure : Figures())
    text += fmt::format("    {}: {}\n", figure.name, figure.whole ? "int" : "float | None");
  text +=
      "\n\nclass BatchColumns(TypedDict):\n"
      "    \"\"\"vok_sim.batch(): one array per column of ``vok-sim batch --csv``, by the same names and in\n"
      "    the same order; a catch-up mean is NaN where a run has none.\"\"\"\n\n";
  for (const BatchColumn& column : BatchColumns())
    text += fmt::format("    {}: npt.NDArray[np.{}]\n", column.name, NumpyTypeName(column.kind));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: vok_sim_figure_types FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "w");
  if (!file) {
    fmt::print(stderr, "vok_sim_figure_types: cannot write {}\n", argv[1]);
    return 1;
  }
  fmt::print(file, "{}", Module());
  return std::fclose(file) == 0 ? 0 : 1;
}
