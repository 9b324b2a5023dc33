#pragma once
// What a scanner icon shows, decided without a screen: the fields of the bar
// icon, the picture icon's picture and title, the strip icon's caption and
// samples, and the texts the network window logs (the flame-state text and the
// active-file letters). Every style keeps all of it up to date, so the log
// sees a picture or strip icon's changes as it sees a bar icon's; the widget
// draws only what its style shows.
#include "core/network/FlameIconBar.h"
#include "core/network/FlameIconState.h"
#include "core/network/FlameIconStrip.h"
#include "core/network/FlameIconTemperature.h"
#include "core/protocol/StatusRecord.h"

#include <cstdint>
#include <string>

namespace core::network {

// The bar and the flame text share their colour: green (0,170,48) for flame
// on, red (255,0,0) otherwise, grey (190,190,190) in the time-out state and
// before the first reading.
enum class BarColour { Green, Red, Grey };

// The network window's seven pictures, 100 x 100 pixels each.
enum class IconPicture { Flame1, Flame2, Flame3, Flame4, FlameOff, NoCommunication, CriticalFault };

struct RedrawInput {
    FlameState flameState = FlameState::Off;
    int errorCount = 0;
    std::string errorText;
    core::protocol::StatusRecord status;
    // False until the scanner's first status arrived; a record of zeros says
    // nothing about file, signal or temperature.
    bool statusKnown = false;
    // The outcome just evaluated, and the one the message held when the
    // request that produced it was started.
    int32_t outcome = 0;
    int32_t previousOutcome = 0;
    // A model 3 or 3+ scanner: its temperature field blinks when it runs hot.
    bool blinkingModel = false;
    IconClock::time_point now{};
};

class FlameIconView {
public:
    // style: ICON_PICTURE, ICON_BAR or ICON_STRIP; lowerEndDb: the scale's
    // lower end the network file gives (-42, -54 or -66).
    FlameIconView(int32_t style, std::string scannerName, int lowerEndDb);

    // One poll step that evaluated an outcome.
    void redraw(const RedrawInput& input);
    // An exchange failed or has been outstanding too long: "TOUT" in the flame
    // field, "TOUT " as the flame-state text, a grey bar.
    void showTimeOut();

    int32_t style() const { return style_; }

    // Flame field (1070), its colour, and whether it is shown.
    const std::string& flameText() const { return flameText_; }
    bool flameTextShown() const { return flameTextShown_; }
    // Value field (1067): the signal "%6.2f" or the error text.
    const std::string& valueText() const { return valueText_; }
    // The vertical "COMM ERROR" (1068).
    bool commErrorShown() const { return commErrorShown_; }
    // Active-file field (1073).
    const std::string& fileText() const { return fileText_; }
    bool fileTextShown() const { return fileTextShown_; }
    // Temperature field (1071).
    const TemperatureDisplay& temperature() const { return temperature_; }
    bool temperatureShown() const { return temperatureShown_; }
    // The caption blinks while the flame field says "Fault".
    bool faultBlink() const { return faultBlink_; }

    BarColour colour() const { return colour_; }
    const BarReading& bar() const { return bar_; }
    bool barShown() const { return flameState_ != FlameState::CommError; }
    // The lower end of the bar's scale, dB; the top is +12.
    int lowerEndDb() const { return lowerEndDb_; }
    // The operator chose another lower end, or a spectrum window brought the
    // scanner's own: the bar is measured against it from the next reading on.
    void setLowerEndDb(int db) { lowerEndDb_ = db; }

    // The text the network window compares and logs: the flame field's text,
    // the error text while one is shown, "TOUT " in the time-out state.
    const std::string& flameStateText() const { return flameStateText_; }

    // Active-file letters: the one shown (0 before the first reading), the one
    // before it, and whether it changed since the network window last looked.
    char shownFileLetter() const { return shownFileLetter_; }
    char previousFileLetter() const { return previousFileLetter_; }
    bool fileChanged() const { return fileChanged_; }
    void clearFileChange() { fileChanged_ = false; }

    // Picture icon: the animation frame (1 to 4), the picture to show, and the
    // window title.
    int pictureFrame() const { return pictureFrame_; }
    void setPictureFrame(int frame);
    IconPicture picture() const;
    const std::string& title() const { return title_; }

    // Strip icon.
    StripCaption stripCaption() const;
    const StripRecord& strip() const { return strip_; }

private:
    void drawPicture(const RedrawInput& input);
    void drawBar(const RedrawInput& input);
    void drawFileLetter(uint8_t activeFile);

    int32_t style_;
    std::string scannerName_;
    int lowerEndDb_;
    FlameState flameState_ = FlameState::Off;
    std::string errorText_;

    std::string flameText_ = " Flame Off";
    bool flameTextShown_ = false;
    std::string valueText_;
    bool commErrorShown_ = false;
    std::string fileText_ = "File A";
    bool fileTextShown_ = false;
    TemperatureDisplay temperature_;
    bool temperatureShown_ = true;
    bool faultBlink_ = false;
    BarColour colour_ = BarColour::Grey;
    BarReading bar_;
    std::string flameStateText_;

    char shownFileLetter_ = 0;
    char previousFileLetter_ = 0;
    bool fileChanged_ = false;

    int pictureFrame_ = 1;
    std::string title_;
    StripRecord strip_;
};

} // namespace core::network
