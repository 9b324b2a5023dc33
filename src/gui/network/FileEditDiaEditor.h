#pragma once
// The File Editor window (gui::settings::FileEditDia) as its network window
// sees it: made from what Setup/Program hands over, with the link, the
// programming timer, the data windows and the icon pictures of the network
// window put into the editor's own terms.
#include "gui/network/NetworkFileEditor.h"

namespace gui::network {

// The factory that the application installs with FileEditorHost::setFactory.
// It makes no editor while no port is open.
FileEditorFactory fileEditDiaFactory();

} // namespace gui::network
