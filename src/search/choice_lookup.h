#pragma once
// The choice that `tomelens --find TEXT` looks for: a choice of a short
// entry (a line of a list) or of a guide menu whose text, without the
// blanks around it, reads TEXT without regard to case (folded as the
// search folds). Each reads with a reader of its own, so the viewer's open
// guide is never touched; MenuChoiceTargets may run on any thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "guide/guide_reader.h"
#include "search/guide_search.h"

// What is compared: code page 437 text without its surrounding blanks, folded.
std::string ChoiceKey(std::string_view cp437);

// The short entries of one guide at a time, read for the hits of a search.
struct ChoiceReader {
    std::string path;  // the guide open, empty for none
    GuideFile guide{false, kNoFile, {}, 0};
    std::unique_ptr<GuideReaderState> reader;

    ChoiceReader();
    ~ChoiceReader();
    ChoiceReader(const ChoiceReader&) = delete;
    ChoiceReader& operator=(const ChoiceReader&) = delete;
};

// When `hit` is on a choice of a short entry and the choice's text has
// `key`: true, with the entry the choice leads to.
bool HitChoiceTarget(ChoiceReader& reader, const GuideSearchHit& hit, std::string_view key, u32* target);

// The targets of the choices of the guide's menus (those the viewer puts
// on the action bar) whose text has `key`, in menu order.
std::vector<u32> MenuChoiceTargets(const std::string& path, std::string_view key);
