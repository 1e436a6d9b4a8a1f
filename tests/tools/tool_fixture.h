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
// The same in the folder `cwd`, in the C.UTF-8 locale, with GREP_COLORS,
// GREP_COLOR and TERM unset and then `env` ("NAME=VALUE") set: what
// grep-like programs see does not depend on the one who runs the tests.
ProgramRun RunProgramIn(const std::string& cwd, const std::vector<std::string>& env, const std::string& program,
                        const std::vector<std::string>& args);
// The same with standard output a terminal (raw: what is written is what is
// read back); exitCode -2 when no terminal can be had.
ProgramRun RunProgramInTerminal(const std::string& cwd, const std::vector<std::string>& env,
                                const std::string& program, const std::vector<std::string>& args);

bool FileExists(const std::string& path);
