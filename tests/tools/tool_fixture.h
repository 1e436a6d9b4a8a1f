#pragma once
// Shared helpers of the tools' tests: dumping builder-made guides through the
// dump's core, parsing its JSON, and running the built programs.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dump_guide.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

using Json = nlohmann::json;

// Writes `guide` into `dir` and dumps it.
DumpResult Dump(const TempDir& dir, const Bytes& guide, DumpCommand command, bool json = true,
                u32 offset = 0, bool raw = false);

// The JSON document of a dump; a null document when it does not parse.
Json ParseJson(const std::string& text);

// What a program run left: its exit status and its two outputs.
struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end by exiting
    std::string out;
    std::string err;
};

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args);

bool FileExists(const std::string& path);
