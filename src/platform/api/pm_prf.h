#pragma once
// Profile data: binary values kept in a file under an application name and
// a key name. The file is the readable text of docs/profile-format.md.
//
// Every call reads the file afresh; a write reads it, changes the one value
// and puts a whole new file in its place, so another program's values and a
// crash at any moment never cost what the file held. A file that is not a
// profile (damaged, or another program's) holds no entry and is never
// written over.
//
// The profile and the ".new" file beside it are read and written only as
// regular files that are no symbolic links (a link, a pipe, a device or a
// directory of that name is refused, and never waited for), and a profile
// without any write permission bit is read-only: it is read but never
// replaced. Writers take turns through a lock that a write waits for a few
// seconds at most.
#include "platform/api/pm_types.h"

using HINI = ULONG;

// A handle for the profile file `pszFileName`, which need not exist yet (the
// first write makes it). NULLHANDLE for a null or empty name.
HINI PrfOpenProfile(HAB hab, PCSZ pszFileName);
BOOL PrfCloseProfile(HINI hini);

// TRUE with the size in bytes of the value, when the file holds it.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, ULONG* pulReqLen);
// Copies the value, at most *pulBufferLength bytes, and sets *pulBufferLength
// to the bytes copied. FALSE, with nothing copied, when there is no such
// value or the file cannot be read as a profile.
BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         ULONG* pulBufferLength);
// Stores ulBufferLength bytes as the value of the key, making the application
// and the file when they are missing. With pBuffer null the key goes; with
// pszKey null the whole application goes. FALSE when nothing was changed: the
// file is not a profile, cannot be read or written, or a name is empty.
BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, const void* pBuffer,
                         ULONG ulBufferLength);

// Why the last call with the handle that failed did not read or write the
// file (PRFERR_NONE after a call that succeeded, and when a value was only
// missing).
inline constexpr ULONG PRFERR_NONE = 0;
inline constexpr ULONG PRFERR_SYSTEM = 1;         // the system's error number says why
inline constexpr ULONG PRFERR_SYMBOLIC_LINK = 2;  // the name is a symbolic link
inline constexpr ULONG PRFERR_NOT_A_FILE = 3;     // a directory, a pipe, a device
inline constexpr ULONG PRFERR_READ_ONLY = 4;      // no write permission bit
inline constexpr ULONG PRFERR_NOT_A_PROFILE = 5;  // another kind of file: never written over
inline constexpr ULONG PRFERR_TOO_LARGE = 6;      // the file would grow past what is read back
inline constexpr ULONG PRFERR_LOCKED = 7;         // another writer held the lock all the while
inline constexpr ULONG PRFERR_BAD_NAME = 8;       // an empty name, or a value too large

struct PRFERRINFO {
    ULONG reason;   // PRFERR_*
    LONG error;     // for PRFERR_SYSTEM: the errno value
    BOOL newFile;   // the reason is the ".new" file's beside the profile, not the profile's
};
BOOL PrfQueryLastError(HINI hini, PRFERRINFO* info);

// How long a write waits for another writer's lock, in milliseconds
// (3000 unless changed; tests shorten it).
void PrfSetLockWait(ULONG milliseconds);
