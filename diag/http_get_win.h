// The GET of the manifest and of the release archives, over WinHTTP, into memory or
// straight into a file. The address must pass ParseEndpoint (diag/http.h): https anywhere,
// http only to the local host. Redirects are not followed (an answer that redirects is a
// status other than 200), so no hop can lead round that rule; the whole request ends by
// its deadline. Only status 200 counts, and the size limit is enforced while
// the body is read, so an oversized body is never held or written past the limit.
// Blocking: worker threads only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/platform.h"
#include "diag/http.h"

namespace bw {

enum class HttpGetStep : u8 {
    Ok,
    Refused,     // the address failed the rule (check holds why)
    CreateFile,  // the target file could not be created
    Connect,     // session, connection, request, send or receive failed (error holds why)
    Status,      // an answer other than 200
    TooLarge,    // the body (or its announced length) is over the limit
    Read,        // reading the body failed, or it ended before its announced length
    Write,       // a short or failed write to the file
    Deadline,    // the whole request took longer than its deadline (totalMs)
};

struct HttpGetResult {
    HttpGetStep step = HttpGetStep::Ok;
    EndpointCheck check = EndpointCheck::Ok;
    DWORD error = 0;   // GetLastError of the failing call
    DWORD status = 0;  // the answer's status code, once one arrived
    u64 bytes = 0;     // body bytes received
};

// The answer's body into memory; on failure body is left empty.
bool HttpGetToMemory(std::u16string_view address, size_t limit, std::string& body,
                     HttpGetResult* result = nullptr, const HttpTimeouts& timeouts = kGetTimeouts);
// The answer's body into the file (created, not shared, replacing an old one); on failure
// a partly written file is deleted.
bool HttpGetToFile(std::u16string_view address, size_t limit, const std::u16string& path,
                   HttpGetResult* result = nullptr, const HttpTimeouts& timeouts = kGetTimeouts);

std::u16string_view HttpGetStepName(HttpGetStep step);

// The GET's timeouts with the save file's [dev] httpTimeoutSeconds (ChooseHttpTimeouts):
// of the manifest, and of an archive. They read the save file: on the UI thread, before a
// worker is handed its copy.
HttpTimeouts GetTimeoutsFromSaveFile();
HttpTimeouts GetArchiveTimeoutsFromSaveFile();

}  // namespace bw
