#pragma once
// The program's command line: the arguments after the program name, as the
// shell (or the file manager, through the desktop file's %f) has already
// split and unquoted them. "--find TEXT" (or "--find=TEXT") asks for TEXT
// to be looked up, "--at OFFSET" (or "--at=OFFSET") for the entry at OFFSET
// to be shown, "--code-page N" (or "--code-page=N") for the guides to be
// shown in code page N; of the other arguments, the first, whole, is the name of the
// guide to open (or its address), spaces and all; further ones are not
// looked at.
// (Other "--" options never get here: the program answers them first.)
#include <string>
#include <string_view>

struct CodePage;

// One-time: keeps the guide's name and the text to find from `argv`
// (argv[0], the program, left out). Later calls do nothing.
void InitCommandLine(int argc, const char* const* argv);

// The guide's name as InitCommandLine got it; empty before it and when the
// program got none.
const std::string& FirstCommandArgument();

// What argv[i] is of "--find": not it, "--find=TEXT", "--find" with TEXT
// the next word (whatever it looks like), or "--find" as the last word.
// `text` gets TEXT.
enum class FindOption { None, Joined, TextAfter, WithoutText };
FindOption FindOptionAt(int argc, const char* const* argv, int i, std::string_view* text);

// Whether "--find" was given, and its text (UTF-8, as typed).
bool FindRequested();
const std::string& FindText();

// The same for "--at OFFSET": what argv[i] is of it, whether it was given,
// and its OFFSET as typed (the program refuses one that is no offset
// before it gets here).
FindOption AtOptionAt(int argc, const char* const* argv, int i, std::string_view* text);
bool AtRequested();
const std::string& AtText();

// The same for "--code-page N".
FindOption CodePageOptionAt(int argc, const char* const* argv, int i, std::string_view* text);
bool CodePageRequested();
const std::string& CodePageText();
// The code page a number names ("866"); null for one not offered, or text
// that is no number.
const CodePage* CodePageNamed(std::string_view number);
