#pragma once
// Inside the search: a guide opened by a search of its own, apart from the
// viewer's CurrentGuide.
#include <memory>
#include <string>
#include <utility>

#include "guide/guide_open.h"
#include "guide/guide_reader.h"
#include "runtime/heap.h"
#include "view/entry_text.h"

// A guide open with a reader and a text buffer of its own; closed at the end.
struct OwnGuide {
    GuideFile file{false, kNoFile, {}, 0};
    // The reader holds its blocks (128 KiB): on the heap, not on a worker's
    // stack, and not cleared first (AttachGuideReader sets all but the
    // blocks' bytes, which are read only as far as a block was filled).
    // A thread keeps the last one given back for its next guide: a search
    // of many small guides would otherwise map and unmap one for each.
    std::unique_ptr<GuideReaderState> reader = TakeReader();
    u8* text = TakeText();

    // No InitGuideReader here: it sets up the CurrentGuide, which belongs to
    // the viewer's thread; a reader of one's own needs none of it.
    OwnGuide() { AttachGuideReader(*reader, kNoFile); }
    ~OwnGuide() {
        CloseGuide(file);
        if (!SpareText()) SpareText().reset(text);
        else HeapFree(text, kTextBufferSize);
        if (!Spare()) {
            AttachGuideReader(*reader, kNoFile);  // it keeps nothing of this guide's file
            Spare() = std::move(reader);
        }
    }
    OwnGuide(const OwnGuide&) = delete;
    OwnGuide& operator=(const OwnGuide&) = delete;

    static std::unique_ptr<GuideReaderState>& Spare() {
        thread_local std::unique_ptr<GuideReaderState> spare;
        return spare;
    }
    // The text buffer likewise, freed with HeapFree.
    struct TextFree {
        void operator()(u8* buffer) const { HeapFree(buffer, kTextBufferSize); }
    };
    static std::unique_ptr<u8, TextFree>& SpareText() {
        thread_local std::unique_ptr<u8, TextFree> spare;
        return spare;
    }
    static u8* TakeText() {
        if (SpareText()) return SpareText().release();
        return static_cast<u8*>(HeapAlloc(kTextBufferSize));
    }
    static std::unique_ptr<GuideReaderState> TakeReader() {
        if (Spare()) return std::move(Spare());
        return std::make_unique_for_overwrite<GuideReaderState>();
    }

    GuideOpenFailure Open(const std::string& path, std::string* why) {
        const GuideOpenFailure failure = OpenGuideByName(path, &file, why);
        if (failure == GuideOpenFailure::None) LoadGuideHeader(*reader, file);
        return failure;
    }
};
