#pragma once
// The options record in the profile at ProfilePath: application "Tomelens",
// key "Options", the record's 72 bytes as value.
#include "options/options_record.h"
#include "platform/api/pm_prf.h"
#include "platform/api/pm_types.h"

inline constexpr const char* kProfileApplication = "Tomelens";
inline constexpr const char* kProfileOptionsKey = "Options";

// Fills the record from the profile. A missing or unreadable profile, one
// without the entry, or an entry that is not 72 bytes long (not a record this
// program wrote) leaves the record as it was.
void ReadOptions(HAB hab, OptionsRecord* options);

// Stores the record in the profile, making the profile's directory first
// when it is missing. True when it was stored; otherwise *why (when given)
// says why not, for the message that tells it.
bool SaveOptions(HAB hab, const OptionsRecord& options, PRFERRINFO* why = nullptr);
