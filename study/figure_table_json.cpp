/*
 * Copies each entry of the figure table into a JSON object, in table order, so that an object's
 * place in the array is also the figure's index in a FigureRow.
 */
#include "study/figure_table_json.h"

#include "study/figures.h"

nlohmann::ordered_json FigureTableJson() {
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  for (const Figure& figure : Figures()) {
    table.push_back({{"name", figure.name},
                     {"unit", figure.unit},
                     {"kind", figure.kind},
                     {"meaning", figure.meaning},
                     {"whole", figure.whole},
                     {"decimals", figure.decimals},
                     {"least", figure.least},
                     {"most", figure.most},
                     {"step", figure.step}});
  }
  return table;
}
