#pragma once
// The windows' side of the change record: a record that could not be written
// is told to the operator as a notice, whichever window's write it was, and
// changes nothing of what the window reports about the write itself.

namespace gui::services {

// Makes the engine's change record tell its failures through Notices.
void installRecordFailureNotices();

} // namespace gui::services
