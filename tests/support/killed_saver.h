#pragma once
// A program that saves a file, killed (kill -9) while it saves: the saver
// writes one byte to its standard output once it begins, and the kill
// comes a given time after that byte.
#include <string>

struct KilledSave {
    bool ran = false;    // started, and waited for once killed
    bool began = false;  // it said it began to save before it was killed
    int status = 0;      // as waitpid gives it
};

// Runs `program path`, lets it save for `delayMicroseconds` once it began,
// then kills it.
KilledSave KillWhileSaving(const char* program, const std::string& path, int delayMicroseconds);
