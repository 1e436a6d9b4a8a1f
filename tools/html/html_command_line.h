#pragma once
// The command line of tomelens-html: GUIDE|FOLDER... -o DIR [--force] [-r].
#include <string>

#include "export_site.h"

// Parses argv (without --help and --version, answered before). False with
// `error` when the command line is wrong.
bool ParseHtmlCommandLine(int argc, char** argv, HtmlOptions* options, std::string* error);
