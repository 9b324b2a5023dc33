#pragma once
// Every interval the windows wait on, in milliseconds, in one table so that
// tests can shorten them. The link's own timings are not here: they are never
// shortened.
namespace gui::app {

struct Intervals {
    // Splash window: shown for, and start-up waits for (normal / high DPI).
    int splashShown = 2000;
    int splashWait = 2100;
    int splashShownHighDpi = 4000;
    int splashWaitHighDpi = 4200;
    // Waiting for the worker to register or remove a message.
    int registerWait = 3000;
    int removeWait = 3000;
};

Intervals& intervals();

} // namespace gui::app
