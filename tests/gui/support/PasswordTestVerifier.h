#pragma once
// Verifiers for tests to start from. The program derives each verifier with a
// deliberately slow PBKDF2; the stored form carries its own iteration count,
// so a verifier made here with few iterations is checked exactly as a real
// one, only quicker.
#include "gui/services/PasswordVerifier.h"

namespace guitest {

gui::services::PasswordVerifier quickVerifier(const QString& password);

} // namespace guitest
