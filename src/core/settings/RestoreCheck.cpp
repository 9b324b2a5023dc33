#include "core/settings/RestoreCheck.h"

#include "core/settings/BackupNotices.h"
#include "core/settings/ConfigWrite.h"

namespace core::settings {

int serialLeadingDigit(const SettingsImage& image) {
    // The decimal reading, not the packed 24-bit value: divided down, the
    // packed value of a serial from 989680 on has eight digits and would
    // give 1 instead of 9.
    uint32_t serial = image.serialNumber();
    while (serial > 9) {
        serial /= 10;
    }
    return static_cast<int>(serial);
}

bool restoreCompatible(const SettingsImage& fileImage, const SettingsImage& scannerImage) {
    if (fileImage.productCode() != scannerImage.productCode()) {
        return false;
    }
    const int fileDigit = serialLeadingDigit(fileImage);
    const int scannerDigit = serialLeadingDigit(scannerImage);
    return fileDigit == scannerDigit || (fileDigit >= 4 && scannerDigit >= 4);
}

Notice incompatibleFileNotice() {
    return {"File upload Error", std::string(INCOMPATIBLE_TEXT), NoticeIcon::Warning, NoticeButtons::Ok};
}

void prepareRestoreWrite(SettingsImage& fileImage, const SettingsImage& scannerImage) {
    fileImage.setFaultCode(scannerImage.faultCode());
    prepareConfigWrite(fileImage, SELECTOR_COMMON_DATA);
}

} // namespace core::settings
