// A settings file opened as a document is shown unchecked, so every text made
// from it must take any bytes; so must the merge of a restore.
#include "core/analysis/HistoryFirstOuts.h"
#include "core/analysis/HistoryServiceInfo.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsFileMerge.h"
#include "core/settings/SettingsText.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const settings::SettingsDocument document = settings::settingsDocumentFromBytes({data, size});
    const settings::SettingsImage& image = document.image;
    volatile std::size_t sink = 0;
    for (const auto target : {settings::SettingsTextTarget::Screen, settings::SettingsTextTarget::Printer}) {
        const auto text = settings::renderSettingsText(image, "/tmp/fuzz.spt", target);
        sink = sink + text.lines.size() + settings::settingsFaultsText(text.faultCode).size();
    }
    sink = sink + settings::mergeIntoScanner(image, image).bytes[64] +
           analysis::firstOutsDialogText(image).text.size();
    analysis::ServiceInfoInput input;
    input.scannerName = "Fuzz";
    input.image = image;
    input.reasonCode = image.bytes[29];
    sink = sink + analysis::serviceInfo(input).text.size();
    return 0;
}
