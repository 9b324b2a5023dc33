#pragma once
// The dB scale of the editor's bars and of its threshold slider: +12 dB at the
// top (position 100 from the bottom), the lower axis value (-42, -54 or -66 dB)
// at the bottom, linear between.
namespace core::settings {

class SignalScale {
public:
    static constexpr double TOP_DB = 12.0;

    explicit SignalScale(int lowerAxisDb);

    int lowerAxisDb() const { return m_lowerAxisDb; }

    // Position from the bottom, 0 to 100 on the scale (not clamped):
    // k x dB + (100 - 12 k) with k = 100 / (12 - lower axis value).
    double positionFromBottom(double db) const;
    double dbAtPositionFromBottom(double position) const;

    // The threshold slider counts from the top (0) to the bottom (100).
    double thresholdDbAtSliderPosition(int sliderPosition) const;
    // Nearest slider position of a dB value, kept to 0..100.
    int thresholdSliderPosition(double db) const;

private:
    int m_lowerAxisDb;
    double m_k;
};

} // namespace core::settings
