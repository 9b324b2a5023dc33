#pragma once
// The seven 100 x 100 pictures of the picture icon (four flame frames, flame
// off, no communication, critical fault), drawn once by code so that they stay
// sharp and need no image files. The network window's icons and the File
// Editor's status picture share them.
#include "core/network/FlameIconView.h"

#include <QPixmap>

#include <array>

namespace gui::network {

class FlameIconPictures {
public:
    static constexpr int SIZE = 100;

    // The shared set; made on first use (needs the GUI application).
    static const FlameIconPictures& standard();

    const QPixmap& picture(core::network::IconPicture which) const;

private:
    FlameIconPictures();

    std::array<QPixmap, 7> m_pictures;
};

} // namespace gui::network
