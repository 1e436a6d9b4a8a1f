#pragma once
// Profile data: binary values kept in a file under an application name and
// a key name. The file is the readable text of docs/profile-format.md.
//
// Every call reads the file afresh; a write reads it, changes the one value
// and puts a whole new file in its place, so another program's values and a
// crash at any moment never cost what the file held. A file that is not a
// profile (damaged, or another program's) holds no entry and is never
// written over.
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
