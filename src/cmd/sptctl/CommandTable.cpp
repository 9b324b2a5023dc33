/*
 * Holds the single static list of sptctl commands and the lookup by name. Each entry ties a name
 * to a usage group, one or more call forms (synopsis and description) and the function that runs
 * it with the remaining words and returns the exit code. findCommand searches this same list, so
 * what is dispatched and what is described cannot drift apart. The synopsis and description texts
 * are user-facing, so editing one changes what the help and completion show.
 */
#include "CommandTable.h"

#include "BackupCommands.h"
#include "ChangesCommand.h"
#include "ConfigCommand.h"
#include "DeviceCommands.h"
#include "DiffCommand.h"
#include "EditCommands.h"
#include "FactoryCommands.h"
#include "FsrCommands.h"
#include "GrfCommands.h"
#include "HistoryCommands.h"
#include "LineCommands.h"
#include "MonitorCommand.h"
#include "ReplaceCommand.h"
#include "SpectrumCommands.h"
#include "SptCommands.h"
#include "Usage.h"

#include <algorithm>

namespace sptctl {

// Returns the same vector on every call; the table is built on the first call and never changed
// afterwards.
const std::vector<Command>& commandTable() {
    using enum CommandGroup;
    // The function-local static is initialised once, even with concurrent first calls. "using
    // enum" lets the entries write Line or Files instead of CommandGroup::Line. Commands with
    // subcommands, such as grf, spt and changes, list one form per way of calling them, and a
    // single run function handles all of those forms. The synopses must match the options each run
    // function passes to Arguments. For example, restore's form shows --yes because runRestore
    // lists it as a flag, and backup's "-o FILE.spt" matches runBackup's valued "-o".
    static const std::vector<Command> table{
        {"status",
         Line,
         {{"status --port PATH --address A [--json]", "read and decode one live status"}},
         runStatus},
        {"identity",
         Line,
         {{"identity --port PATH --address A [--json]", "read and decode the identity page"}},
         runIdentity},
        {"poll",
         Line,
         {{"poll --port PATH --addresses LIST --seconds S [--json]",
           "keep every scanner of LIST (like 1-5,7) busy with status requests for S seconds"}},
         runPoll},
        {"ports", Line, {{"ports [--json]", "list the serial devices of this machine"}}, runPorts},
        {"backup",
         Line,
         {{"backup --port PATH --address A [-o FILE.spt]",
           "save the scanner's settings to a settings file (named after its serial number without -o)"}},
         runBackup},
        {"diff",
         Line,
         {{"diff --port PATH --address A FILE.spt",
           "the setpoints that differ between the settings file and the scanner, the file's line beside "
           "the scanner's; exit 0 when they agree, 1 when they differ"}},
         runDiff},
        {"restore",
         Line,
         {{"restore --port PATH --address A [--yes] FILE.spt",
           "copy a settings file into the scanner; --yes copies a file saved from another address"}},
         runRestore},
        {"replace",
         Line,
         {{"replace --port PATH --address A --serial NEW [--settings FILE.spt] [--name NAME] [--yes]",
           "replace the scanner at A by the unit with serial number NEW: save the old settings (or take "
           "FILE.spt), swap, give NEW the address, restore the settings and carry the smoothing over; "
           "exit 3 when a part did not transfer; --yes answers every question with Yes (needed without "
           "a terminal)"}},
         runReplace},
        {"edit",
         Line,
         {{"edit --port PATH --address A [--threshold DB] [--gain VALUE] [--auto-gain on|off] "
           "[--channel high|low] [--max-auto-gain VALUE] [--frequency HZ] [--bandwidth HZ] "
           "[--factory-password P]",
           "change the active file's setpoints (one or more) as the File Editor does, printing each "
           "changed field; --gain is the manual gain; an SB scanner needs the factory password"}},
         runEdit},
        {"set-active-file",
         Line,
         {{"set-active-file --port PATH --address A --file A|B|C|D [--factory-password P]",
           "make another file the active one (refused while remote file select is on)"}},
         runSetActiveFile},
        {"config",
         Line,
         {{"config --port PATH --address A [--json]",
           "the scanner's configuration: response times, 4-20 mA outputs, relay, signal logic, remote "
           "file select, name and Bluetooth option"}},
         runConfig},
        {"name",
         Line,
         {{"name --port PATH --address A [NEW-NAME]",
           "print the name the scanner keeps (an empty line when it has none), or give it NEW-NAME (2 to "
           "128 characters; quote it when it has spaces)"}},
         runName},
        {"passcode",
         Line,
         {{"passcode --port PATH --address A [--set NNNNNN | --restore-default]",
           "print the active and default Bluetooth passcodes, or set a new active one, or make the "
           "default active again; a change restarts the scanner, so it is refused while the flame is on "
           "(unless BluetoothFxFlameOffEnforced=0 in the user's settings) and sptctl waits out the "
           "restart (DelayForScannerResetAfterBTConfig, 12000 ms) before it ends"}},
         runPasscode},
        {"spectrum",
         Line,
         {{"spectrum --port PATH --address A [--json]",
           "the flicker spectrum as the spectrum window shows it: the 128 levels in dB with their "
           "frequency, the flicker frequency, bandwidth and threshold, and the window's line of readings"}},
         runSpectrum},
        {"record",
         Line,
         {{"record --port PATH --address A --seconds 30|60 -o FILE.fsr [--interval MS]",
           "record a sample of 30 or 60 seconds of playback (120 or 240 frames, one every MS ms, 250 by "
           "default) into a flame recording, as the spectrum window's Recording menu does"}},
         runRecord},
        {"detailed-status",
         Line,
         {{"detailed-status --port PATH --address A [--name NAME]",
           "the detailed status window's 28 lines for the active file (NAME: the icon's name)"}},
         runDetailedStatus},
        {"history",
         Line,
         {{"history --port PATH --address A [--name NAME] [identity|temperature|faults|first-outs] "
           "[-o FILE]",
           "the texts of the File Editor's history reports (all four without a report word); -o saves "
           "the service-information file as Save Scanner History does, with \"Logging disabled.\" for "
           "its log"}},
         runHistory},
        {"monitor",
         Line,
         {{"monitor NETWORK.grf [--port PATH] [--json] [--log | --no-log] [--mqtt HOST[:PORT] "
           "[--mqtt-topic PREFIX] [--mqtt-user USER] [--mqtt-password-file FILE] [--mqtt-insecure] "
           "[--mqtt-keepalive S] [--mqtt-cafile FILE [--mqtt-cert FILE --mqtt-key FILE]]]",
           "watch every scanner of a network file as the network window does, until SIGINT or SIGTERM: "
           "a live table on a terminal, else (or with --json) a JSON line per change of a scanner's "
           "state; writes the network's log when the program's setting says so (--log, --no-log decide "
           "instead); without --port the program's stored port; exit 1 when another program holds the "
           "port. --mqtt also publishes to a broker (port 1883, 8883 with TLS) under PREFIX "
           "(sptcomm/NETWORK): scanner/ADDRESS, online, info and log; the password comes from the file "
           "or SPTCOMM_MQTT_PASSWORD and needs TLS unless --mqtt-insecure"}},
         runMonitor},
        {"grf",
         Files,
         {{"grf new FILE.grf [--force]", "save a new, empty network file"},
          {"grf show FILE.grf [--json]", "the scanners of a network file and what was learned for them"},
          {"grf add FILE.grf --address A --serial NNNNNN [--name N] [--group G] [--style bar|picture|strip]",
           "add a scanner as Add Scanner Icon does (a new network when FILE does not exist)"},
          {"grf remove FILE.grf --address A",
           "delete a scanner's icon; what was learned for the address stays"},
          {"grf import FILE.grf PLANT.csv",
           "add every scanner of a CSV list, one per line: address,serial[,name[,group[,style]]]; a "
           "header line, blank lines and #-lines are skipped, \"quoted\" fields keep their commas; one "
           "bad line (named PLANT.csv:N) and nothing is written"}},
         runGrf},
        {"spt",
         Files,
         {{"spt show FILE.spt", "a settings file as the program shows it"},
          {"spt check FILE.spt", "whether a settings file can be restored"}},
         runSpt},
        {"fsr", Files, {{"fsr show FILE.fsr [--json]", "a flame recording in brief"}}, runFsr},
        {"changes",
         Files,
         {{"changes [--serial N] [--address A] [--since YYYY-MM-DD] [--json]",
           "the change record (one line per write to a scanner, in $SPTCOMM_CHANGE_LOG or "
           "$XDG_DATA_HOME/Talvo/SptComm/changes.jsonl) as a table, or as its JSON lines"},
          {"changes --verify",
           "check every record's hash and the chain: exit 0 with the count when intact, 1 naming the "
           "first line changed, removed or inserted"}},
         runChanges},
        {"factory-password",
         Service,
         {{"factory-password --serial N [--date YYYY-MM-DD] [--secret-file FILE]",
           "the day password that opens factory access in the File Editor for the scanner with serial "
           "number N (as printed, e.g. 512345), for today or DATE; the service secret comes from FILE or "
           "from FactorySecret in the user's settings"}},
         runFactoryPassword},
        {"help",
         Help,
         {{"help [COMMAND]", "this text, or the usage of COMMAND alone (as COMMAND --help does)"}},
         runHelp},
    };
    // The returned reference is to a static, so it stays valid for the rest of the program.
    return table;
}

// A linear scan over a few dozen entries, run once per invocation.
const Command* findCommand(std::string_view name) {
    const auto& table = commandTable();
    // The projection compares each entry's name field with the given name. The first match wins,
    // so names must stay unique in the table.
    const auto found = std::ranges::find(table, name, &Command::name);
    // A pointer into the static table, valid for the program's lifetime.
    return found == table.end() ? nullptr : &*found;
}

} // namespace sptctl
