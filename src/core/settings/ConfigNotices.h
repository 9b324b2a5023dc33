#pragma once
// What the File Editor's configuration commands tell and ask the operator,
// word for word, so that the window and its tests share one copy.
#include "core/Notice.h"

#include <string>

namespace core::settings {

inline constexpr const char* RESPONSE_TIME_HELP_CAPTION = "Response Time";
inline constexpr const char* CONFIGURATION_ERROR_CAPTION = "Configuration Error Notice";
// The Help text of the response-times dialog.
std::string responseTimesHelpText();

// A number field's own complaints, as the 4-20 mA #1 gain dialog makes them.
inline constexpr const char* ENTER_A_NUMBER = "Enter a number.";
std::string enterNumberBetween(double low, double high);

Notice smoothingFirmwareNotice();
// A replacement asked for a smoothing value no scanner knows.
Notice invalidSmoothingValueNotice();
// The scanner did not acknowledge driving its test current.
Notice currentTestFailureNotice();
Notice calibrationLimitsNotice();
Notice eepromFailureNotice();
Notice relayFlameOnNotice();
Notice signalLogicWarningNotice();

// Sensor noise filter: the Yes/No question with the filter's present state,
// and what the answer changed.
Notice noiseFilterQuestion(bool filterEnabled);
Notice noiseFilterChangedNotice(bool filterEnabled);

} // namespace core::settings
