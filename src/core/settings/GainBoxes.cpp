/*
 * Updates the gain check boxes shown after a click and says whether the scanner needs a write. The
 * write flag compares the new shown state with the scanner's state, so clicking back to what the
 * scanner already has writes nothing.
 */
#include "core/settings/GainBoxes.h"

namespace core::settings {

GainClick gainBoxesAfterClick(GainBoxes scanner, GainBoxes shown, GainConfiguration choice) {
    GainClick click{shown, false};
    switch (choice) {
    case GainConfiguration::Automatic:
    case GainConfiguration::Manual:
        click.shown.automatic = choice == GainConfiguration::Automatic;
        click.write = click.shown.automatic != scanner.automatic;
        break;
    case GainConfiguration::HighChannel:
    case GainConfiguration::LowChannel:
        click.shown.high = choice == GainConfiguration::HighChannel;
        click.write = click.shown.high != scanner.high;
        break;
    case GainConfiguration::MultipleFuelsOff:
    // The multiple-fuels choices leave the shown boxes unchanged and never ask for a write here.
    case GainConfiguration::MultipleFuelsOn:
        break;
    }
    return click;
}

} // namespace core::settings
