#include "core/network/FlameIconView.h"

#include "core/network/NetworkRecord.h"
#include "core/settings/SetpointLimits.h"

#include <utility>

namespace core::network {

FlameIconView::FlameIconView(int32_t style, std::string scannerName, int lowerEndDb)
    : style_(style), scannerName_(std::move(scannerName)), lowerEndDb_(lowerEndDb) {
    if (style_ != ICON_STRIP) {
        title_ = scannerName_;
    }
}

void FlameIconView::redraw(const RedrawInput& input) {
    flameState_ = input.flameState;
    errorText_ = input.errorText;
    drawPicture(input);
    drawBar(input);
    if (style_ == ICON_STRIP && input.statusKnown && input.errorCount == 0) {
        strip_.append(bar_.signalDb, input.status.flags(), input.now);
    }
}

void FlameIconView::drawPicture(const RedrawInput& input) {
    pictureFrame_ = pictureFrame_ % 4 + 1;
    if (style_ == ICON_PICTURE && input.outcome != input.previousOutcome) {
        title_ = input.errorText.empty() ? scannerName_ : scannerName_ + "   " + input.errorText;
    }
}

void FlameIconView::drawBar(const RedrawInput& input) {
    // The scale's lower end stays the network file's (or the operator's)
    // until a spectrum window brings the scanner's own: IconPoll::adoptScannerScale.
    const auto& status = input.status;
    // Worked out on every reading, not only when the flame state changes, so
    // that a fault appearing while the flame is off shows at once.
    if (flameState_ == FlameState::On) {
        colour_ = BarColour::Green;
        flameText_ = "Flame On";
        faultBlink_ = false;
    } else {
        colour_ = BarColour::Red;
        // Only the first byte counts: a warning such as over-temperature
        // (byte 14) must not turn a scanner that is simply off into a fault.
        const bool fault = input.statusKnown && status.faultByte() != 0;
        flameText_ = fault ? "Fault" : "Flame Off";
        faultBlink_ = fault;
    }

    if (input.statusKnown) {
        drawFileLetter(status.activeFile());
        bar_ = barReading(status, lowerEndDb_);
        valueText_ = signalValueText(bar_.signalDb);
        temperature_ = temperatureDisplay(status, input.blinkingModel);
    }

    if (input.outcome != input.previousOutcome) {
        commErrorShown_ = false;
    }
    if (flameState_ == FlameState::CommError) {
        commErrorShown_ = true;
        temperatureShown_ = false;
        flameTextShown_ = false;
        fileTextShown_ = false;
        flameStateText_ = flameText_;
    } else if (!input.errorText.empty()) {
        valueText_ = input.errorText;
        flameStateText_ = input.errorText;
    } else {
        temperatureShown_ = true;
        flameTextShown_ = true;
        fileTextShown_ = true;
        flameStateText_ = flameText_;
    }
}

void FlameIconView::drawFileLetter(uint8_t activeFile) {
    if (activeFile > settings::LAST_FILE) {
        // Not a file the scanner can have active: say so, but do not report a
        // change of file that did not happen.
        fileText_ = "File ?";
        return;
    }
    const char letter = static_cast<char>('A' + activeFile);
    if (letter == shownFileLetter_) {
        return;
    }
    previousFileLetter_ = shownFileLetter_;
    fileChanged_ = true;
    shownFileLetter_ = letter;
    fileText_ = std::string("File ") + letter;
}

void FlameIconView::showTimeOut() {
    flameText_ = "TOUT";
    flameTextShown_ = true;
    flameStateText_ = "TOUT ";
    colour_ = BarColour::Grey;
}

void FlameIconView::setPictureFrame(int frame) {
    pictureFrame_ = frame >= 1 ? (frame - 1) % 4 + 1 : 1;
}

IconPicture FlameIconView::picture() const {
    switch (flameState_) {
    case FlameState::On:
        return static_cast<IconPicture>(static_cast<int>(IconPicture::Flame1) + pictureFrame_ - 1);
    case FlameState::Off:
        return IconPicture::FlameOff;
    case FlameState::CommError:
        return IconPicture::NoCommunication;
    case FlameState::CriticalFault:
        break;
    }
    return IconPicture::CriticalFault;
}

StripCaption FlameIconView::stripCaption() const {
    return core::network::stripCaption(flameState_, errorText_);
}

} // namespace core::network
