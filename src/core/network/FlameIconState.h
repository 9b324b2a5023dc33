#pragma once
// The small vocabularies a scanner icon's poll cycle and its display share.
namespace core::network {

// What the icon shows about its scanner.
enum class FlameState { On = 1, Off = 2, CommError = 3, CriticalFault = 4 };

// The request outstanding in the icon's message. None: the status request the
// icon was created with, before it built a request of its own.
enum class PollKind { None = 0, Status = 1, FileStatus = 2, SignalData = 3, Identity = 4 };

// The live windows an icon feeds.
enum class DataWindow { Spectrum, FlameSignal, DetailedStatus };

} // namespace core::network
