/*
 * Implements the "grf" command family's dispatch and its "new" and "show" subcommands for network
 * files. runGrf drops the subcommand word and passes the remaining words to runNew, runGrfShow or
 * the edit commands in GrfEditCommands; any name other than new, add, remove or import ends in
 * show. Show loads the file with loadNetworkFile, stops with exit 2 when the load is refused or
 * the file is not a graphics file, and otherwise prints either a text report or a single JSON
 * object, visiting scanners in the order iconAddresses gives. The text and JSON paths share
 * learnedFileText, colourText and LOGIC_CHECKS, so both outputs name the same fields the same way.
 */
#include "GrfCommands.h"

#include "Arguments.h"
#include "GrfEditCommands.h"
#include "Json.h"

#include "core/network/NetworkEditing.h"
#include "core/network/NetworkFile.h"
#include "core/network/ScannerEntry.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace sptctl {

using namespace core::network;

namespace {

// Files 0 to 3 become the letters A to D, so 2 gives "C". The NO_FILE marker becomes "none", and
// any other number is printed as, for example, "invalid (7)", so a damaged record still prints.
std::string learnedFileText(int32_t file) {
    if (file >= 0 && file <= 3) {
        return std::string(1, static_cast<char>('A' + file));
    }
    return file == ConstLearnRecord::NO_FILE ? "none" : "invalid (" + std::to_string(file) + ")";
}

// Prints at least six upper-case hex digits after "0x", so 0xFF8000 prints as is and 0x80 as
// 0x000080. %06X sets only a minimum width, so a larger value prints all its digits; sixteen bytes
// hold "0x", eight digits and the terminator.
std::string colourText(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
}

// Pairs a logic check with the word that both the JSON keys and the text list use for it.
struct NamedCheck {
    const char* name;
    LogicCheck check;
};

// Used by learnedJson and printLearned alike, so both outputs list the checks with the same names
// and in the same order.
constexpr NamedCheck LOGIC_CHECKS[] = {{"mains", LogicCheck::Mains},
                                       {"flame", LogicCheck::Flame},
                                       {"solar", LogicCheck::Solar},
                                       {"rail", LogicCheck::Rail}};

// The file is given twice, as the raw number and as learnedFileText's wording, and the logic
// checks go into a nested object of booleans keyed by check name. A gainChannel of 1 reads "high"
// and every other value "low". The cast of gain picks the double overload, which prints with %.6g.
JsonObject learnedJson(const ConstLearnRecord& learn) {
    JsonObject logic;
    for (const NamedCheck& check : LOGIC_CHECKS) {
        logic.add(check.name, learn.logicDisabled(check.check));
    }
    JsonObject out;
    out.add("file", learn.learnedFile())
        .add("fileText", learnedFileText(learn.learnedFile()))
        .add("flameOnLearned", learn.flameOnLearned())
        .add("flameOffLearned", learn.flameOffLearned())
        .add("sampleCount", learn.sampleCount())
        .add("frequencyHz", learn.frequency())
        .add("bandwidthHz", learn.bandwidth())
        .add("thresholdDb", learn.threshold())
        .add("discriminationDb", learn.discrimination())
        .add("gain", static_cast<double>(learn.gain()))
        .add("gainChannel", learn.gainChannel() == 1 ? "high" : "low")
        .add("lampLike", learn.lampLike())
        .add("unsavedLearning", learn.unsavedLearning())
        .add("logicDisabled", logic);
    return out;
}

// One scanner's entry, keyed by its address. The icon kind is given both as the number and through
// iconKindName, as in the text output.
JsonObject scannerJson(const NetworkRecord& record, int address) {
    JsonObject out;
    out.add("address", address)
        .add("name", record.name(address))
        .add("group", record.group(address))
        .add("kind", record.iconKind(address))
        .add("kindText", iconKindName(record.iconKind(address)))
        .add("x", record.iconX(address))
        .add("y", record.iconY(address))
        .add("colour", record.iconColour(address))
        .add("modelIndex", record.modelIndex(address))
        .add("signalTop", record.signalTop(address))
        .add("signalBottom", record.signalBottom(address))
        .add("learned", learnedJson(record.learn(address)));
    return out;
}

// The whole file goes out as one JSON line. It includes the loader's repairs as a list of strings
// and one scanner object per address.
void printJson(const std::string& path, const LoadResult& loaded) {
    const NetworkRecord& record = loaded.record;
    std::vector<JsonObject> scanners;
    // The list follows iconAddresses, while "count" is record.count(), taken separately from the
    // record.
    for (const int address : iconAddresses(record)) {
        scanners.push_back(scannerJson(record, address));
    }
    JsonObject chart;
    chart.add("present", record.chartPresent())
        .add("span", record.chartSpan())
        .add("unitSeconds", record.chartUnit())
        .add("unitName", record.chartUnitName());
    JsonObject out;
    out.add("file", path)
        .add("count", record.count())
        .add("repairs", loaded.repairs)
        .add("backgroundColour", record.backgroundColour())
        .add("chart", chart)
        .add("scanners", scanners);
    std::cout << out.text() << "\n";
}

std::string yesNo(bool value) {
    return value ? "yes" : "no";
}

// Disabled checks are joined with ", ", for example "mains, rail", or shown as "none" when no
// check is disabled. Gain prints with two decimals. Frequency, bandwidth, threshold and
// discrimination pass through int() before printing.
void printLearned(const ConstLearnRecord& learn) {
    std::string disabled;
    for (const NamedCheck& check : LOGIC_CHECKS) {
        if (learn.logicDisabled(check.check)) {
            // The separator is added only before the second and later names, so one disabled check
            // prints without a leading comma.
            disabled += (disabled.empty() ? "" : ", ") + std::string(check.name);
        }
    }
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.2f", static_cast<double>(learn.gain()));
    std::cout << "  Learned file:     " << learnedFileText(learn.learnedFile()) << "\n"
              << "  Flame on learned: " << yesNo(learn.flameOnLearned())
              << ", flame off learned: " << yesNo(learn.flameOffLearned()) << ", samples "
              << learn.sampleCount() << "\n"
              << "  Recommended:      " << int(learn.frequency()) << " Hz, bandwidth "
              << int(learn.bandwidth()) << " Hz, threshold " << int(learn.threshold()) << " dB\n"
              << "  Discrimination:   " << int(learn.discrimination()) << " dB\n"
              << "  Gain:             " << gain << " dB, " << (learn.gainChannel() == 1 ? "high" : "low")
              << " channel\n"
              << "  Lamp-like:        " << yesNo(learn.lampLike()) << "\n"
              << "  Logic disabled:   " << (disabled.empty() ? "none" : disabled) << "\n"
              << "  Unsaved learning: " << yesNo(learn.unsavedLearning()) << "\n";
}

// Prints header lines, then each repair the loader made, then one block per scanner with its
// learned results underneath.
void printText(const std::string& path, const LoadResult& loaded) {
    const NetworkRecord& record = loaded.record;
    std::cout << "Network " << path << "\n"
              << "Scanners: " << record.count() << "\n"
              << "Background colour: " << colourText(record.backgroundColour()) << "\n";
    // A present chart prints as span times unit, for example "Strip chart: 60 x 5 s (" followed by
    // the unit name and ")".
    if (record.chartPresent()) {
        std::cout << "Strip chart: " << record.chartSpan() << " x " << record.chartUnit() << " s ("
                  << record.chartUnitName() << ")\n";
    } else {
        std::cout << "Strip chart: none\n";
    }
    for (const std::string& repair : loaded.repairs) {
        std::cout << "Repaired: " << repair << "\n";
    }
    for (const int address : iconAddresses(record)) {
        std::cout << "\nScanner " << address << "  \"" << record.name(address) << "\"  group \""
                  << record.group(address) << "\"\n"
                  << "  Icon:             " << iconKindName(record.iconKind(address)) << " ("
                  << record.iconKind(address) << ") at " << record.iconX(address) << ", "
                  << record.iconY(address) << "\n"
                  << "  Colour:           " << colourText(record.iconColour(address)) << "\n"
                  << "  Model index:      " << record.modelIndex(address) << ", signal bar "
                  << record.signalTop(address) << " to " << record.signalBottom(address) << " dB\n";
        printLearned(record.learn(address));
    }
}

// Writes a freshly created empty network. An existing path is refused with exit 2 unless --force
// is given, and a failed store also returns 2.
int runNew(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--force"});
    const std::string path = args.onlyPositional("FILE");
    // The error_code overload of exists does not throw. When the check itself fails it returns
    // false, so the path counts as absent and storeNetworkFile reports any trouble.
    std::error_code error;
    // Replacing a network by an empty one would lose its learned results.
    if (std::filesystem::exists(path, error) && !args.flag("--force")) {
        std::cerr << path << " already exists (add --force to replace it)\n";
        return 2;
    }
    NetworkRecord record = NetworkRecord::createNew();
    const core::io::FileResult stored = storeNetworkFile(path, record);
    if (!stored.ok) {
        std::cerr << stored.error << "\n";
        return 2;
    }
    std::cout << "New network saved to " << path << "\n";
    return 0;
}

// Exit 2 comes with the loader's error or the not-a-graphics-file notice. Only a Loaded status
// reaches the printing.
int runGrfShow(const std::vector<std::string>& words) {
    const Arguments args(words, {}, {"--json"});
    const std::string path = args.onlyPositional("FILE");
    const LoadResult loaded = loadNetworkFile(path);
    switch (loaded.status) {
    case LoadStatus::Refused:
        std::cerr << loaded.error << "\n";
        return 2;
    case LoadStatus::NotGraphicsFile:
        std::cerr << path << ": " << notGraphicsFileNotice().text << "\n";
        return 2;
    case LoadStatus::Loaded:
        break;
    }
    if (args.flag("--json")) {
        printJson(path, loaded);
    } else {
        printText(path, loaded);
    }
    return 0;
}

} // namespace

int runGrf(const std::vector<std::string>& words) {
    // Without its first word, which is the subcommand name; an empty word list gives an empty rest
    // rather than reading past the end.
    const std::vector<std::string> rest(words.begin() + (words.empty() ? 0 : 1), words.end());
    const std::string which = subcommand(words, {"new", "show", "add", "remove", "import"});
    if (which == "new") {
        return runNew(rest);
    }
    if (which == "add") {
        return runGrfAdd(rest);
    }
    if (which == "remove") {
        return runGrfRemove(rest);
    }
    // Everything that is not import, including "show" itself, goes to runGrfShow.
    return which == "import" ? runGrfImport(rest) : runGrfShow(rest);
}

} // namespace sptctl
