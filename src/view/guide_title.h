#pragma once
// The main frame's title: the title of the guide on show, and after it,
// when the entry on show is damaged, what it lacks ("damaged at offset N:
// ..."), where the reader sees it without it getting in the way of the text.
#include <string>

#include "guide/guide_records.h"
#include "platform/api/pm.h"

// The title of a guide just loaded, in `frame`; no damage is told.
void SetGuideTitle(HWND frame, const GuideHeader& header);

// The guide's title with `report` after it; an empty report leaves the
// guide's title alone. Nothing before a guide's title was set.
void ShowEntryDamage(const std::string& report);
