#pragma once
// Every interval the windows wait on, in milliseconds, in one table so that
// tests can shorten them. The link's own timings are not here: they are never
// shortened.
namespace gui::services {

struct Intervals {
    // Splash window: shown for, and start-up waits for (normal / high DPI).
    int splashShown = 2000;
    int splashWait = 2100;
    int splashShownHighDpi = 4000;
    int splashWaitHighDpi = 4200;
    int scanStep = 100;                // Find Connected Scanners: timer 556, one scan step
    int addressReport = 1000;          // Set Scanner Address: timer 557, the look at the assignment's outcome
    int replyPoll = 5;                 // how often a wait for a reply looks at its message
    int iconConflictNotice = 100;      // scanner icon: timer 555, the address-conflict notice
    int iconNoResponseNotice = 1000;   // scanner icon: timer 556, the failed-to-respond notice
    int iconIdentityRead = 50;         // scanner icon: timer 558, read the identity page
    int iconSilentRetry = 120000;      // scanner icon: timer 559, another try for a silent scanner
    int iconWatchdogTimeOut = 1500;    // scanner icon: an exchange this long outstanding shows TOUT
    int iconWatchdogQuestion = 5000;   // scanner icon: ... and this long asks whether to exit
    int networkTick = 250;             // network window: timer 103, the tick that polls the icons
    int networkSettle = 1000;          // network window: timer 301, the opened network is marked unmodified
    int networkArrange = 1000;         // network window: timer 999, arranging after Add Scanner Icon
    int stripChartLines = 1000;        // network window: timer 104, the strip icons' lines drawn anew
    int editorSettingsFirst = 50;      // File Editor: the first identity read after opening
    int editorSettingsRefresh = 10000; // File Editor: the identity read after that
    int editorEditStart = 50;          // File Editor: timer 102, an edit starts on the line
    int editorSpinWrite = 100;         // File Editor: timers 103/104, a look at gathered spin clicks
    int editorNotice = 50;             // File Editor: the low-threshold warning after the status shows it
    int editorFlameFrame = 150;        // File Editor: the next frame of the flame picture
    int editorIdentityRefresh = 100;   // File Editor: timer 113, identity read after a programming change
    int firstOutClearWait = 300;       // File Editor: cleared first outs are read back this much later
    int signalLogicCounts = 500;       // Process Signal Logic Counts: timer 501, the boxes refreshed
    int programmingTime = 7200000;     // File Editor: programming mode enabled with the password lasts
    int replayFrame = 250;             // playback window: the next frame of a recording while playing
    int learnFirst = 100;              // setup wizard: the learning timer's first tick
    int learnGainSettle = 2000;        // setup wizard: automatic gain settles before it is sampled
    int learnGainSample = 550;         // setup wizard: gain sampling and verification
    int learnStep = 500;               // setup wizard: every other learning step
    int learnProgress = 250;           // setup wizard: the progress window shows the run's state
    int replaceSaveRetry = 750;        // replace scanner: timer 102, another save of the old settings
    int replaceRestoreRetry = 1000;    // replace scanner: timer 105, another restore into the new scanner
    int replaceSmoothingRetry = 1000;  // replace scanner: timer 106, another smoothing write
};

Intervals& intervals();

} // namespace gui::services
