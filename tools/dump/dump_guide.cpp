/*
 * Runs one dump from opening the guide to the exit code. Both public dump functions go through
 * Dump, which opens the file, checks its header, lets Produce write what the command asks for, and
 * reports damage last. Output goes to the given descriptor or, when that is negative, into the
 * result; messages are gathered in the result's err. ParseEntryOffset works apart from this and
 * turns an offset argument into a number.
 */
#include "dump_guide.h"

#include <vector>

#include "dump_format.h"
#include "dump_output.h"
#include "guide/guide_open.h"
#include "guide/guide_reader.h"
#include "guide_view.h"
#include "view/code_page_detection.h"

namespace {

struct Reporter {
    const std::string& path;
    DumpResult& result;

    void Say(const std::string& message) {
        result.err += "tomelens-dump: " + path + ": " + message + "\n";
    }
};

// Opens the guide, with a message that tells why not.
bool OpenGuide(const std::string& path, Reporter& report, DumpedGuide& guide) {
    std::string why;
    if (OpenGuideByName(path, &guide.file, &why) != GuideOpenFailure::None) {
        report.Say(why);
        return false;
    }
    LoadGuideHeader(guide.reader, guide.file);
    guide.fileSize = RtFileSize(guide.file.file);
    return true;
}

// The code page asked for, or the one found in the guide's text.
DumpCodePage ChooseCodePage(const DumpOptions& options, const DumpedGuide& guide) {
    // A codePage of 0 means that none was asked for. A number that FindCodePage does not know also
    // ends in detection, and the result is then marked as found.
    if (const CodePage* page = options.codePage ? FindCodePage(options.codePage) : nullptr) return {page, false};
    return {&DetectGuideCodePage(guide.file), true};
}

void Produce(const DumpOptions& options, DumpedGuide& guide, DumpOutput& out, DumpResult& result,
             Reporter& report, std::vector<DamageNote>* damage) {
    const DumpCodePage codePage = ChooseCodePage(options, guide);
    // Raw affects the text form only; the JSON stream below gets the code page in either case,
    // since its output is UTF-8.
    const TextForm form{options.raw ? nullptr : codePage.page};
    JsonStream json(out, *codePage.page);
    switch (options.command) {
        case DumpCommand::Info: {
            GuideInfo info = ReadGuideInfo(guide);
            if (options.json) WriteInfoJson(json, info, codePage);
            else WriteInfoText(out, info, codePage, form);
            break;
        }
        case DumpCommand::Menus: {
            std::vector<ShownMenu> menus = ReadShownMenus(guide);
            if (options.json) WriteMenusJson(json, menus);
            else WriteMenusText(out, menus, form);
            CheckMenuEntries(guide, damage);
            break;
        }
        case DumpCommand::First:
        case DumpCommand::Entry: {
            const ShownEntrySink sink = [&](const ShownEntry& entry) {
                if (options.json) WriteEntryJson(json, entry);
                else WriteEntryText(out, entry, form);
            };
            NothingShown nothing;
            const bool shown = options.command == DumpCommand::First
                                   ? ShowFirstEntry(guide, sink, &nothing, damage)
                                   : ShowEntryAt(guide, options.offset, sink, &nothing, damage);
            // Returns before json.End(), as no entry was shown. The exit code set here also
            // outranks a damage code later in Dump.
            if (!shown) {
                report.Say(nothing.why);
                result.exitCode = kDumpNothingShown;
                return;
            }
            break;
        }
        case DumpCommand::All: {
            // The array is opened before the walk, so a guide without entries still gives a
            // complete, empty array.
            if (options.json) json.BeginArray();
            bool first = true;
            ShowAllEntries(guide, [&](const ShownEntry& entry) {
                if (options.json) {
                    WriteEntryJson(json, entry);
                } else {
                    // The empty line goes before an entry and not after it, so the output does not
                    // end with one.
                    if (!first) out.Append('\n');
                    WriteEntryText(out, entry, form);
                }
                first = false;
                out.EntryDone();
            }, damage);
            if (options.json) json.EndArray();
            break;
        }
    }
    if (options.json) json.End();
}

DumpResult Dump(const std::string& path, const DumpOptions& options, int fd) {
    InitGuideReader();
    DumpResult result;
    Reporter report{path, result};
    // The reader's blocks are large; it lives for this dump only.
    GuideReaderState reader;
    AttachGuideReader(reader, kNoFile);
    EntryRendering rendering;
    DumpedGuide guide{GuideFile{false, kNoFile, {}, 0}, reader, rendering};
    // Leaves before any output exists; err holds the reason, and no damage check is run on a guide
    // that did not open.
    if (!OpenGuide(path, report, guide)) {
        result.exitCode = kDumpCannotOpen;
        return result;
    }
    std::vector<DamageNote> damage;
    // Runs ahead of Produce so that notes on the header come before those on menus or entries.
    CheckGuideHeader(guide, &damage);
    {
        // The inner scope ends the output's life before the guide is closed and damage is
        // reported. Collected text therefore has to be taken inside it.
        DumpOutput out(fd);
        Produce(options, guide, out, result, report, &damage);
        if (fd < 0) result.out = out.Take();
    }
    CloseGuide(guide.file);
    for (const DamageNote& note : damage) report.Say(DamageReport(note));
    // Damage changes the exit code only of a dump that otherwise succeeded; kDumpNothingShown
    // stays, though the damage messages are still added.
    if (!damage.empty() && result.exitCode == kDumpOk) result.exitCode = kDumpDamaged;
    return result;
}

}  // namespace

DumpResult DumpGuideFile(const std::string& path, const DumpOptions& options) {
    return Dump(path, options, -1);
}

DumpResult DumpGuideFileTo(const std::string& path, const DumpOptions& options, int fd) {
    return Dump(path, options, fd);
}

// Accepts decimal digits, or hexadecimal ones after 0x or 0X: "0x1F" gives 1, then 1 * 16 + 15 =
// 31. A bare "0x" is too short for the prefix test, is read as decimal and fails at the x. Signs
// and spaces fail as well.
std::optional<u32> ParseEntryOffset(std::string_view text) {
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Wider than the result so that a step cannot wrap: the value is at most 0xFFFFFFFF before
    // each digit. "4294967295" passes, while "4294967296" is refused at its last digit.
    std::uint64_t value = 0;
    for (char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    return static_cast<u32>(value);
}
