#pragma once
// A configuration write sends the whole settings image back as WriteConfigPage;
// the selector tells the scanner which part of it to take over. Every prepare
// function changes the fields of its operation and then the write header, so
// that an operation cannot be sent with another operation's selector.
#include "core/settings/SettingsImage.h"

#include <cstdint>

namespace core::settings {

inline constexpr uint8_t CONFIG_WRITE_MARKER = 0x0F;

// Common data and files: restoring a settings file, remote file select, Clear
// Faults.
inline constexpr uint16_t SELECTOR_COMMON_DATA = 0x0045;
// The first-out records and their pointer.
inline constexpr uint16_t SELECTOR_FIRST_OUTS = 0x0800;
// 4-20 mA mapping and calibration, relay configuration.
inline constexpr uint16_t SELECTOR_OUTPUTS = 0x0200;
// The merged restore of a replacement scanner.
inline constexpr uint16_t SELECTOR_MERGED_RESTORE = 0x8000;

// Byte 1 = 0x47, byte 2 = 0x00, bytes 4-5 = selector (little-endian),
// byte 76 = 0x0F. The CRC is appended by the link when the frame is sent.
void prepareConfigWrite(SettingsImage& image, uint16_t selector);

// Clear Faults: every fault bit goes except the over-temperature lock-out
// (bit 31), and with it the critical-error bit 7, which the lock-out keeps
// raised. Selector SELECTOR_COMMON_DATA.
void prepareClearFaultsWrite(SettingsImage& image);

// Clear First Out Messages: pointer and all 25 records zeroed. Selector
// SELECTOR_FIRST_OUTS. The scanner is asked this many times at most while its
// pointer stays nonzero.
inline constexpr int FIRST_OUT_CLEAR_ROUNDS = 4;
void prepareClearFirstOutsWrite(SettingsImage& image);

} // namespace core::settings
