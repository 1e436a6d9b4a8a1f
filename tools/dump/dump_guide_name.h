#pragma once
// The guide file a GUIDE argument of tomelens-dump names, found as the
// viewer finds the guide of its command line.
#include <string>

// A file of that name (one that is not a directory) as it is; otherwise the
// name with ".NG" added when it has no extension, found without regard to
// case ("small" finds "SMALL.NG", "Guide.ng" finds "guide.ng"). When nothing
// is found, the name that was looked for, for the message that says so.
std::string DumpGuidePath(const std::string& typed);
