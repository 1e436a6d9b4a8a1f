#pragma once
// Texts from a guide (or a reader's bookmarks) as menu item texts: shown as
// they are, with a mnemonic letter only where the program gives one. In a
// menu item's text "~" marks the mnemonic letter and "~~" stands for a "~".
#include <string>
#include <string_view>

// `text` with each "~" doubled, so that the menu shows it as it is.
std::string PlainMenuText(std::string_view text);

// The mnemonic letter of a menu item's text (lower case), or 0.
char MenuTextMnemonic(std::string_view text);

// The letter (lower case) an Alt key of the accelerator table carries: of a
// row for a character, or for a letter key's PC scan code; 0 for any other.
char AccelLetter(unsigned short flags, unsigned short key);

// A guide menu's title for the action bar: PlainMenuText of it, with a
// mnemonic before its first letter (A to Z, either case) when that letter
// is not in `taken` (lower case letters); the letter then joins `taken`.
std::string GuideMenuBarText(std::string_view title, std::string& taken);
