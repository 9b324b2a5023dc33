#pragma once
// The windows a scanner icon feeds with its live data (spectrum, flame signal,
// detailed status): made through the program's factory when the poll cycle
// wants one, titled after the scanner, told of new data, and destroyed at the
// icon's next step once the operator has closed them.
#include "core/network/IconPoll.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace gui::network {

class FlameIcon;

class IconDataWindows {
public:
    // Makes the window that shows an icon's spectrum, flame signal or
    // detailed status; the window reads the icon's poll() when dataUpdated()
    // is emitted and calls dataWindowClosed() when the operator closes it.
    using Factory = std::function<QWidget*(FlameIcon& icon, core::network::DataWindow window)>;

    explicit IconDataWindows(FlameIcon& icon);
    // Closes the windows with the icon.
    ~IconDataWindows();
    IconDataWindows(const IconDataWindows&) = delete;
    IconDataWindows& operator=(const IconDataWindows&) = delete;

    static void setFactory(Factory factory);
    static bool factoryInstalled();
    QWidget* window(core::network::DataWindow window) const;

    struct Fed {
        // A window is there to be told of new data.
        bool fed = false;
        // A window was made now.
        bool opened = false;
    };
    // After a good exchange: makes the wanted windows that are not there yet.
    // A spectrum window shown makes the icon take the scanner's own scale.
    Fed feed(core::network::IconPoll& poll);
    // Destroys the windows no longer wanted.
    void closeUnwanted(core::network::IconPoll& poll);
    // A new identity page: the spectrum and flame signal titles name it.
    void retitle(const core::network::IconPoll& poll);

private:
    QPointer<QWidget>& slot(core::network::DataWindow window);

    FlameIcon& m_icon;
    std::array<QPointer<QWidget>, 3> m_windows;
};

} // namespace gui::network
