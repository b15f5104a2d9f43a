// The window's side of the module, for the page's script: START, STOP, the speed bar, the
// mix editors, the state of the run and what the last run gave. The page calls these by
// name (see README.md); they are the window's handlers, from control/, on a page window.
#include <emscripten.h>
#include <emscripten/em_js.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "control/mix_editor.h"
#include "control/replay_command.h"
#include "control/simulation.h"
#include "results/run_figures.h"
#include "sim/run_window.h"
#include "study/argument_readers.h"
#include "study/figures.h"
#include "web/browser_clock.h"
#include "web/exported_text.h"
#include "web/page_window.h"

namespace {

// The program's one window and what lives as long as it does.
struct Page {
  Simulation simulation;
  PageWindow window{simulation};
  BrowserClock clock;
  PerApproach<MixEditorModel> editors;
  std::optional<std::uint32_t> lastSeed;
  MixSet lastMixes;
};

Page& ThePage() {
  static Page page;
  return page;
}

MixSet MixesOfEditors() {
  MixSet mixes;
  for (Approach a : kApproaches) mixes[a] = ThePage().editors[a].Mix();
  return mixes;
}

std::optional<Approach> ApproachOfLetter(const char* letter) {
  if (letter == nullptr) return std::nullopt;
  const auto found = ApproachesByLetter().find(letter);
  return found == ApproachesByLetter().end() ? std::nullopt : std::optional(found->second);
}

SpinEditValue* FieldOf(MixEditorModel& editor, int field) {
  switch (field) {
    case 0: return &editor.Strt;
    case 1: return &editor.Right;
    case 2: return &editor.Exit;
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void vok_init() {
  Page& page = ThePage();
  ShowEmptyScene(page.simulation, page.window);
  page.window.StartPresenting();
  page.window.SetState(PageState::Idle);
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vok_picture() { return ThePage().window.ShownPicture(); }

EMSCRIPTEN_KEEPALIVE int vok_picture_version() { return ThePage().window.ShownVersion(); }

// [[x, y, width, height], ...]: where the surface drawn on last has text, for comparing its
// pixels with the desktop's outside the places where the fonts differ.
EMSCRIPTEN_KEEPALIVE const char* vok_text_boxes() {
  nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
  if (const WebSurface* surface = ThePage().window.LastMade()) {
    for (const WebSurface::TextBox& box : surface->TextBoxes())
      boxes.push_back({box.x, box.y, box.width, box.height});
  }
  return ExportedText(boxes.dump());
}

// START. A START while a run is going reaches the window's handler, which starts nothing.
EMSCRIPTEN_KEEPALIVE void vok_start(std::uint32_t seed, int hasSeed, int stopAtFrame, int pauseAtFrame) {
  Page& page = ThePage();
  if (page.simulation.RunInProgress) {
    PlayRun(page.simulation, MixesOfEditors(), page.window, page.clock);
    return;
  }
  page.window.ArmRun(stopAtFrame > 0 ? std::optional(stopAtFrame) : std::nullopt,
                     pauseAtFrame > 0 ? std::optional(pauseAtFrame) : std::nullopt);
  const MixSet mixes = MixesOfEditors();
  page.window.SetState(PageState::Running);
  PlayRun(page.simulation, mixes, page.window, page.clock, hasSeed != 0 ? std::optional(seed) : std::nullopt,
          [&page, &mixes](std::uint32_t drawn) {
            page.lastSeed = drawn;
            page.lastMixes = mixes;
          });
  page.window.SetState(PageState::Done);
}

EMSCRIPTEN_KEEPALIVE void vok_stop() { StopClick(ThePage().simulation.State, ThePage().window); }

EMSCRIPTEN_KEEPALIVE void vok_resume() { ThePage().window.Resume(); }

EMSCRIPTEN_KEEPALIVE void vok_set_speed(int ms) { ThePage().window.SetSpeed(std::clamp(ms, 0, 100)); }

EMSCRIPTEN_KEEPALIVE const char* vok_state() { return PageStateName(ThePage().window.State()); }

// The seed of the last run, or -1 before any: a double, which holds every 32-bit seed.
EMSCRIPTEN_KEEPALIVE double vok_last_seed() {
  const Page& page = ThePage();
  return page.lastSeed ? static_cast<double>(*page.lastSeed) : -1;
}

EMSCRIPTEN_KEEPALIVE const char* vok_last_figures_json() {
  const Page& page = ThePage();
  nlohmann::ordered_json table = nlohmann::ordered_json::array();
  if (page.lastSeed) {
    const FigureRow row = RowOf(FiguresOf(RunWindowOf(page.simulation.State)));
    for (std::size_t i = 0; i < row.size(); ++i) {
      const Figure& figure = Figures()[i];
      table.push_back(
          {{"name", figure.name},
           {"value", std::isnan(row[i]) ? nlohmann::ordered_json() : nlohmann::ordered_json(row[i])},
           {"unit", figure.unit}});
    }
  }
  return ExportedText(table.dump());
}

EMSCRIPTEN_KEEPALIVE const char* vok_replay() {
  const Page& page = ThePage();
  return ExportedText(page.lastSeed ? ReplayCommand(*page.lastSeed, page.lastMixes) : "");
}

EMSCRIPTEN_KEEPALIVE void vok_mix_step(const char* letter, int field, int delta) {
  const std::optional<Approach> approach = ApproachOfLetter(letter);
  if (!approach) return;
  SpinEditValue* control = FieldOf(ThePage().editors[*approach], field);
  if (control == nullptr) return;
  if (delta > 0) control->StepUp();
  if (delta < 0) control->StepDown();
}

// A mix as a link gives it: the three shares set as they are, every control enabled, the
// limits those shares leave, and the exact rest shown; no handler runs.
EMSCRIPTEN_KEEPALIVE void vok_mix_set(const char* letter, int straight, int right, int exit) {
  const std::optional<Approach> approach = ApproachOfLetter(letter);
  if (!approach) return;
  MixEditorModel& editor = ThePage().editors[*approach];
  std::array<std::function<void()>, 3> handlers{
      std::move(editor.Strt.OnChange), std::move(editor.Right.OnChange), std::move(editor.Exit.OnChange)};
  editor.Strt.OnChange = editor.Right.OnChange = editor.Exit.OnChange = nullptr;
  editor.Right.MaxValue = 100 - straight;
  editor.Exit.MaxValue = 100 - straight - right;
  editor.Strt.SetValue(straight);
  editor.Right.SetValue(right);
  editor.Exit.SetValue(exit);
  for (SpinEditValue* control : {&editor.Strt, &editor.Right, &editor.Exit}) control->SetEnabled(true);
  editor.Nul = std::to_string(SpaceShare(editor.Mix()));
  editor.Strt.OnChange = std::move(handlers[0]);
  editor.Right.OnChange = std::move(handlers[1]);
  editor.Exit.OnChange = std::move(handlers[2]);
}

EMSCRIPTEN_KEEPALIVE const char* vok_mix_state() {
  nlohmann::ordered_json editors = nlohmann::ordered_json::array();
  for (Approach a : kApproaches) {
    MixEditorModel& editor = ThePage().editors[a];
    editors.push_back({{"approach", std::string(1, ApproachLetter(a))},
                       {"straight", editor.Strt.Value()},
                       {"right", editor.Right.Value()},
                       {"exit", editor.Exit.Value()},
                       {"space", editor.Nul},
                       {"enabled", {editor.Strt.Enabled(), editor.Right.Enabled(), editor.Exit.Enabled()}}});
  }
  return ExportedText(editors.dump());
}

}  // extern "C"
