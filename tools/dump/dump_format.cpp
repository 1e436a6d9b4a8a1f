#include "dump_format.h"

#include <nlohmann/json.hpp>

#include "runtime/cp437.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Form(std::string_view bytes, TextForm form) {
    return form == TextForm::Raw ? std::string(bytes) : Cp437ToUtf8(bytes);
}

void AppendForm(std::string& out, std::string_view bytes, TextForm form) {
    if (form == TextForm::Raw) out.append(bytes);
    else AppendCp437AsUtf8(out, bytes);
}

void AppendTarget(std::string& out, u32 offset) {
    out += "\t-> ";
    out += std::to_string(offset);
}

void AppendEntryText(std::string& out, const ShownEntry& e, TextForm form) {
    const bool isShort = e.type == kShortEntry;
    out += isShort ? "[short entry " : "[long entry ";
    out += std::to_string(e.offset) + ", previous " + std::to_string(e.previous) + ", next " +
           std::to_string(e.next) + "]\n";
    for (std::size_t i = 0; i < e.lines.size(); ++i) {
        AppendForm(out, e.lines[i], form);
        if (isShort && i < e.links.size()) AppendTarget(out, e.links[i]);
        out += '\n';
    }
    if (!e.seeAlso.empty()) {
        out += "[see also]\n";
        for (const ShownReference& r : e.seeAlso) {
            AppendForm(out, r.title, form);
            AppendTarget(out, r.offset);
            out += '\n';
        }
    }
}

Json EntryObject(const ShownEntry& e) {
    Json j;
    j["offset"] = e.offset;
    j["type"] = e.type == kShortEntry ? "short" : "long";
    j["previous"] = e.previous;
    j["next"] = e.next;
    Json lines = Json::array();
    for (const std::string& l : e.lines) lines.push_back(Cp437ToUtf8(l));
    j["lines"] = std::move(lines);
    if (e.type == kShortEntry) {
        j["links"] = e.links;
    } else {
        Json refs = Json::array();
        for (const ShownReference& r : e.seeAlso)
            refs.push_back(Json{{"title", Cp437ToUtf8(r.title)}, {"offset", r.offset}});
        j["seeAlso"] = std::move(refs);
    }
    return j;
}

// Every string was converted from code page 437, so the text is valid UTF-8
// and the replacement handler never acts; it keeps dump() from throwing.
std::string Dump(const Json& j) {
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string InfoText(const GuideInfo& info, TextForm form) {
    std::string out = "magic: " + Form(info.magic, form) + "\n";
    out += "title: " + Form(info.title, form) + "\n";
    for (u32 k = 0; k < kCreditCount; ++k)
        out += "credit " + std::to_string(k + 1) + ": " + Form(info.credits[k], form) + "\n";
    out += "menu count: " + std::to_string(info.menuCount) + "\n";
    return out;
}

std::string MenusText(const std::vector<ShownMenu>& menus, TextForm form) {
    std::string out;
    for (const ShownMenu& m : menus) {
        out += Form(m.title, form) + "\n";
        for (const ShownChoice& c : m.choices) {
            out += "  " + Form(c.text, form);
            AppendTarget(out, c.offset);
            out += '\n';
        }
    }
    return out;
}

std::string EntryText(const ShownEntry& entry, TextForm form) {
    std::string out;
    AppendEntryText(out, entry, form);
    return out;
}

std::string EntriesText(const std::vector<ShownEntry>& entries, TextForm form) {
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += '\n';
        AppendEntryText(out, entries[i], form);
    }
    return out;
}

std::string InfoJson(const GuideInfo& info) {
    Json j;
    j["magic"] = Cp437ToUtf8(info.magic);
    j["title"] = Cp437ToUtf8(info.title);
    Json credits = Json::array();
    for (const std::string& c : info.credits) credits.push_back(Cp437ToUtf8(c));
    j["credits"] = std::move(credits);
    j["menuCount"] = info.menuCount;
    return Dump(j);
}

std::string MenusJson(const std::vector<ShownMenu>& menus) {
    Json j = Json::array();
    for (const ShownMenu& m : menus) {
        Json choices = Json::array();
        for (const ShownChoice& c : m.choices)
            choices.push_back(Json{{"text", Cp437ToUtf8(c.text)}, {"offset", c.offset}});
        j.push_back(Json{{"title", Cp437ToUtf8(m.title)}, {"choices", std::move(choices)}});
    }
    return Dump(j);
}

std::string EntryJson(const ShownEntry& entry) { return Dump(EntryObject(entry)); }

std::string EntriesJson(const std::vector<ShownEntry>& entries) {
    Json j = Json::array();
    for (const ShownEntry& e : entries) j.push_back(EntryObject(e));
    return Dump(j);
}
