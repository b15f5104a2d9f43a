#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "control/mix_editor.h"
#include "geometry/approach.h"
#include "platform/colour.h"

// How the window's mix editors look, for every front end that shows them: their order top to
// bottom, the fields of each with their captions, and the colour of each box and its digits.

// The fields of an editor, top to bottom; a field's number is its place in kMixFields.
enum class MixField { Straight, Right, Exit };

struct MixFieldName {
  MixField field;
  std::string_view key;      // as the page names it: "straight", "right", "exit"
  std::string_view caption;  // as the window labels it
};

inline constexpr std::array<MixFieldName, 3> kMixFields{{
    {MixField::Straight, "straight", "Strt"},
    {MixField::Right, "right", "Right"},
    {MixField::Exit, "exit", "Exit"},
}};

constexpr int FieldNumber(MixField field) { return static_cast<int>(field); }

// The field of a number from 0 to 2; none for any other.
std::optional<MixField> MixFieldOfNumber(int number);

// The editor's control for the field.
SpinEditValue& FieldOf(MixEditorModel& editor, MixField field);

// The editors in the window's left panel, top to bottom.
inline constexpr std::array<Approach, kApproachCount> kEditorOrder{Approach::E, Approach::N, Approach::S,
                                                                   Approach::W};

struct BoxColours {
  Rgb box;
  Rgb digits;

  friend constexpr bool operator==(const BoxColours&, const BoxColours&) = default;
};

// The colours of an approach's box for a field: Straight and Right in the approach's two
// colours, Exit black in every editor.
BoxColours BoxColoursOf(Approach approach, MixField field);
