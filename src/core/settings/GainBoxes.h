#pragma once
// The File Editor's four gain boxes, two pairs (Automatic/Manual, High/Low),
// and what a click on one of them does: show the operator's choice at once
// and, when it differs from the scanner's state, ask for the write.
#include "core/settings/ActiveFileEdit.h"

namespace core::settings {

// A state of the boxes: automatic or manual gain, high or low channel.
struct GainBoxes {
    bool automatic = false;
    bool high = false;

    friend bool operator==(const GainBoxes&, const GainBoxes&) = default;
};

struct GainClick {
    // The boxes to show: the clicked pair shows the choice, the other pair
    // keeps what it showed (a choice of its own may still be on its way).
    GainBoxes shown;
    // The choice differs from the scanner's state: the edit is to be made.
    // A click on the state in force changes nothing.
    bool write = false;
};

GainClick gainBoxesAfterClick(GainBoxes scanner, GainBoxes shown, GainConfiguration choice);

} // namespace core::settings
