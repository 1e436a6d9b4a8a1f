#pragma once
// Why a guide did not open. The reason is written once to standard error,
// with the name, and kept for the title bar of the open-guide dialog that
// comes next ("Open a guide — junk.NG is not a guide file"). Nothing else
// about a failed open changes: the dialog and its results stay as they are.
#include <string>
#include <string_view>

inline constexpr std::string_view kNotFound = "was not found";
inline constexpr std::string_view kCannotBeRead = "cannot be read";
inline constexpr std::string_view kNotAGuide = "is not a guide file";
inline constexpr std::string_view kHoldsNoGuides = "holds no guides";

// Why `path` does not open as a guide: kNotFound, kCannotBeRead or
// kNotAGuide (a directory, a device, a file without a guide magic); empty
// when it opens as one.
std::string_view WhyNoGuide(const std::string& path);

// Writes "tomelens: NAME REASON" to standard error and keeps "NAME REASON"
// for the next open-guide dialog, in place of any note kept before.
void ReportGuideNotOpened(std::string_view name, std::string_view reason);

// The kept note, handed out once; empty when there is none.
std::string TakeOpenFailureNote();
