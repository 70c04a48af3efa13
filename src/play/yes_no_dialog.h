// The dialog of a yes-or-no question over the table.
#pragma once

#include "screen/choice_row.h"

// The question with the YES and NO rows' boxes and labels; the message line's prompt
// and boxes are removed.
void drawYesNoDialog(const char* question, const ChoiceRow& yes, const ChoiceRow& no);

// Where the dialog's two boxes are drawn.
inline constexpr ChoiceFrame yesFrame = boxFrame(105, 85, 140, 99);
inline constexpr ChoiceFrame noFrame = boxFrame(150, 85, 185, 99);
inline constexpr RowLabel yesLabel = {"YES", 112, 86, 'Y', 112};
inline constexpr RowLabel noLabel = {"NO", 161, 86, 'N', 161};
