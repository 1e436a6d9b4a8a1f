#pragma once
// The characters a guide's bytes stand for, as tomelens-html writes them.
// Every conversion of the export, pages and search index alike, goes
// through the code page GuideCodePage gives.
#include "guide/guide_reader.h"
#include "runtime/code_page.h"

// The code page of `guide` (its header loaded): the one numbered `chosen`
// (--code-page), or with 0 the one found in the guide's text.
const CodePage& GuideCodePage(const GuideFile& guide, u16 chosen);
