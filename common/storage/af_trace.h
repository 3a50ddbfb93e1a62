// Trace lines of the record-file library: formatted and handed to the storage trace sink,
// which writes nothing unless the program set one.
#pragma once

// Formats a line printf-style and passes it to the trace sink.
void af_trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
