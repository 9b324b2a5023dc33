#pragma once
// A command whose window is not built yet is shown greyed, with a tooltip that
// says so, instead of doing nothing when the operator chooses it. Menus that
// hold such commands show their tooltips (QMenu::setToolTipsVisible).
class QAction;

namespace gui::widgets {

inline constexpr const char* NOT_AVAILABLE_TEXT = "Not available yet";

// Enables `command` when `built`; otherwise greys it with NOT_AVAILABLE_TEXT
// as its tooltip.
void setBuilt(QAction& command, bool built);

} // namespace gui::widgets
