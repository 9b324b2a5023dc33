#pragma once
// What the setup wizard learned for one scanner address: 308 bytes inside the
// network record. The wizard works on the record in place (its results must be
// saved with the network file), so this is a view onto the network record's
// bytes, not a copy: LearnRecord reads and writes, ConstLearnRecord only reads.
// A view must not outlive the record it was taken from.
#include "core/io/ByteOrder.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace core::network {

static_assert(std::numeric_limits<float>::is_iec559, "the learned gain is stored as an IEEE-754 float");

// The four process-signal-logic checks, in their order in the record.
enum class LogicCheck { Mains = 0, Flame = 1, Solar = 2, Rail = 3 };

// The offsets and the reading half, shared by both views.
template <typename Byte> class LearnRecordView {
public:
    static constexpr std::size_t SIZE = 308;
    static constexpr std::size_t BINS = 128;

    static constexpr std::size_t LEARNED_FILE = 0x000;
    static constexpr std::size_t FLAME_ON_LEARNED = 0x004;
    static constexpr std::size_t FLAME_OFF_LEARNED = 0x008;
    static constexpr std::size_t SAMPLE_COUNT = 0x00C;
    static constexpr std::size_t FLAME_ON_SPECTRUM = 0x010;
    static constexpr std::size_t FLAME_OFF_SPECTRUM = 0x090;
    static constexpr std::size_t DISCRIMINATION = 0x110;
    static constexpr std::size_t BANDWIDTH = 0x111;
    static constexpr std::size_t THRESHOLD = 0x112;
    static constexpr std::size_t FREQUENCY = 0x113;
    static constexpr std::size_t GAIN = 0x114;
    static constexpr std::size_t GAIN_CHANNEL = 0x118;
    static constexpr std::size_t LOGIC_CHOICES = 0x11C;
    static constexpr std::size_t LAMP = 0x12C;
    static constexpr std::size_t UNSAVED_LEARNING = 0x130;
    static_assert(UNSAVED_LEARNING + 4 == SIZE);
    static_assert(FLAME_ON_SPECTRUM + BINS == FLAME_OFF_SPECTRUM &&
                  FLAME_OFF_SPECTRUM + BINS == DISCRIMINATION);

    // Learned file value when nothing has been learned.
    static constexpr int32_t NO_FILE = -1;

    explicit LearnRecordView(std::span<Byte, SIZE> bytes) : bytes_(bytes) {}

    std::span<const uint8_t, SIZE> bytes() const { return bytes_; }

    // Setpoint file (0 to 3 = A to D) active when flame-on was learned, or NO_FILE.
    int32_t learnedFile() const { return getS32(LEARNED_FILE); }
    bool flameOnLearned() const { return getS32(FLAME_ON_LEARNED) != 0; }
    bool flameOffLearned() const { return getS32(FLAME_OFF_LEARNED) != 0; }
    int32_t sampleCount() const { return getS32(SAMPLE_COUNT); }

    // One signed dB value per frequency bin.
    std::array<int8_t, BINS> flameOnSpectrum() const { return spectrum(FLAME_ON_SPECTRUM); }
    std::array<int8_t, BINS> flameOffSpectrum() const { return spectrum(FLAME_OFF_SPECTRUM); }

    int8_t discrimination() const { return static_cast<int8_t>(bytes_[DISCRIMINATION]); }
    uint8_t bandwidth() const { return bytes_[BANDWIDTH]; }
    int8_t threshold() const { return static_cast<int8_t>(bytes_[THRESHOLD]); }
    uint8_t frequency() const { return bytes_[FREQUENCY]; }
    float gain() const { return std::bit_cast<float>(io::getU32(bytes_, GAIN)); }
    // 1 = high channel, 0 = low.
    uint8_t gainChannel() const { return bytes_[GAIN_CHANNEL]; }
    // True = that check is to be disabled.
    bool logicDisabled(LogicCheck check) const { return getS32(logicOffset(check)) != 0; }
    bool lampLike() const { return getS32(LAMP) != 0; }
    bool unsavedLearning() const { return getS32(UNSAVED_LEARNING) != 0; }

protected:
    static constexpr std::size_t logicOffset(LogicCheck check) {
        return LOGIC_CHOICES + 4 * static_cast<std::size_t>(check);
    }
    int32_t getS32(std::size_t offset) const { return io::getS32(bytes_, offset); }
    std::array<int8_t, BINS> spectrum(std::size_t offset) const {
        std::array<int8_t, BINS> values{};
        for (std::size_t i = 0; i < BINS; ++i) {
            values[i] = static_cast<int8_t>(bytes_[offset + i]);
        }
        return values;
    }

    std::span<Byte, SIZE> bytes_;
};

class ConstLearnRecord : public LearnRecordView<const uint8_t> {
public:
    using LearnRecordView::LearnRecordView;
};

class LearnRecord : public LearnRecordView<uint8_t> {
public:
    using LearnRecordView::LearnRecordView;

    operator ConstLearnRecord() const { return ConstLearnRecord(bytes_); }

    void setLearnedFile(int32_t file) const { io::putS32(bytes_, LEARNED_FILE, file); }
    void setFlameOnLearned(bool learned) const { putFlag(FLAME_ON_LEARNED, learned); }
    void setFlameOffLearned(bool learned) const { putFlag(FLAME_OFF_LEARNED, learned); }
    void setSampleCount(int32_t count) const { io::putS32(bytes_, SAMPLE_COUNT, count); }
    void setFlameOnSpectrum(std::span<const int8_t, BINS> values) const {
        putSpectrum(FLAME_ON_SPECTRUM, values);
    }
    void setFlameOffSpectrum(std::span<const int8_t, BINS> values) const {
        putSpectrum(FLAME_OFF_SPECTRUM, values);
    }
    void setDiscrimination(int8_t db) const { bytes_[DISCRIMINATION] = static_cast<uint8_t>(db); }
    void setBandwidth(uint8_t hz) const { bytes_[BANDWIDTH] = hz; }
    void setThreshold(int8_t db) const { bytes_[THRESHOLD] = static_cast<uint8_t>(db); }
    void setFrequency(uint8_t hz) const { bytes_[FREQUENCY] = hz; }
    void setGain(float amplification) const {
        io::putU32(bytes_, GAIN, std::bit_cast<uint32_t>(amplification));
    }
    void setGainChannel(uint8_t channel) const { bytes_[GAIN_CHANNEL] = channel; }
    void setLogicDisabled(LogicCheck check, bool disabled) const { putFlag(logicOffset(check), disabled); }
    void setLampLike(bool lamp) const { putFlag(LAMP, lamp); }
    void setUnsavedLearning(bool unsaved) const { putFlag(UNSAVED_LEARNING, unsaved); }

    // The values of a network that has learned nothing: no file, nothing
    // learned, zero spectra, bandwidth 4, threshold 12, frequency 28, gain 1.0,
    // low channel, every logic check to be disabled. The three reserved bytes
    // after the gain channel are left as they are.
    void setDefaults() const {
        const std::array<int8_t, BINS> silence{};
        setLearnedFile(NO_FILE);
        setFlameOnLearned(false);
        setFlameOffLearned(false);
        setSampleCount(0);
        setFlameOnSpectrum(silence);
        setFlameOffSpectrum(silence);
        setDiscrimination(0);
        setBandwidth(4);
        setThreshold(12);
        setFrequency(28);
        setGain(1.0F);
        setGainChannel(0);
        for (const LogicCheck check :
             {LogicCheck::Mains, LogicCheck::Flame, LogicCheck::Solar, LogicCheck::Rail}) {
            setLogicDisabled(check, true);
        }
        setLampLike(false);
        setUnsavedLearning(false);
    }

private:
    void putFlag(std::size_t offset, bool on) const { io::putS32(bytes_, offset, on ? 1 : 0); }
    void putSpectrum(std::size_t offset, std::span<const int8_t, BINS> values) const {
        for (std::size_t i = 0; i < BINS; ++i) {
            bytes_[offset + i] = static_cast<uint8_t>(values[i]);
        }
    }
};

} // namespace core::network
