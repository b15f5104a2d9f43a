/*
 * Answers from constant tables which field a number means and what colours a box gets, and maps a
 * field to its control. The colour rows are picked by IndexOf(approach), so their order has to
 * follow that index.
 */
#include "control/mix_editor_look.h"

namespace {

constexpr Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};

struct ApproachBoxes {
  BoxColours straight, right;
};

// By approach, in kApproaches' order (W, S, E, N).
constexpr std::array<ApproachBoxes, kApproachCount> kApproachBoxes{{
    {{{0, 128, 0}, kWhite}, {{0, 0, 255}, kWhite}},
    {{{255, 0, 0}, kWhite}, {{255, 255, 0}, kBlack}},
    {{{0, 128, 128}, kWhite}, {{0, 255, 255}, kBlack}},
    {{{255, 0, 255}, kWhite}, {{128, 0, 0}, kWhite}},
}};

constexpr BoxColours kExitBox{kBlack, kWhite};

}  // namespace

std::optional<MixField> MixFieldOfNumber(int number) {
  // Checked before the cast, as a negative number would turn into a huge index.
  if (number < 0 || number >= static_cast<int>(kMixFields.size())) return std::nullopt;
  return kMixFields[static_cast<std::size_t>(number)].field;
}

SpinEditValue& FieldOf(MixEditorModel& editor, MixField field) {
  switch (field) {
    case MixField::Straight: return editor.Strt;
    case MixField::Right: return editor.Right;
    case MixField::Exit: break;
  }
  return editor.Exit;
}

BoxColours BoxColoursOf(Approach approach, MixField field) {
  const ApproachBoxes& boxes = kApproachBoxes[static_cast<std::size_t>(IndexOf(approach))];
  switch (field) {
    case MixField::Straight: return boxes.straight;
    case MixField::Right: return boxes.right;
    // Exit leaves the switch for the one box that every approach shares.
    case MixField::Exit: break;
  }
  return kExitBox;
}
