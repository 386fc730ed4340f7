#pragma once
// Result codes of the conversion library's entries, shared by the library and its callers.

// Each code once: its name, its value and what it means (callers show the words).
#define TEZ_RESULT_CODES(X)                                                                          \
    X(TEZ_OK, 0, "success")                                                                          \
    X(TEZ_ERR_HANDLE, -1, "handle 0, unknown, or of the wrong kind")                                 \
    X(TEZ_ERR_ARG, -2, "bad argument: null pointer, negative length, bad mode or type")              \
    X(TEZ_ERR_OPEN, -3, "a file could not be opened or read")                                        \
    X(TEZ_ERR_WRITE, -4, "a file could not be written; nothing was replaced")                        \
    X(TEZ_ERR_NOTABLE, -5, "a conversion table that the conversion needs is not loaded")             \
    X(TEZ_ERR_INDEX, -6, "index out of range")                                                       \
    X(TEZ_ERR_FORMAT, -7, "not a table file of this library")                                        \
    X(TEZ_ERR_SAMEFILE, -8, "the output file is the input file")                                     \
    X(TEZ_ERR_ENCODING, -9, "the input text is not valid in its encoding")                           \
    X(TEZ_ERR_CHANGED, -10, "the input file changed while it was read; nothing was replaced")        \
    X(TEZ_WARN_PARTIAL, -11, "loading: loaded, some lines skipped; creating: user-table limit")      \
    X(TEZ_ERR_MEMORY, -12, "not enough memory for the entry's work: it stopped where memory ran out") \
    X(TEZ_ERR_INTERNAL, -13, "an unexpected failure inside the library: the entry stopped there")    \
    X(TEZ_ERR_LIMIT, -99, "more vocabulary tables than the user-table limit")

#define TEZ_RESULT_ENUMERATOR(name, value, words) name = value,
enum { TEZ_RESULT_CODES(TEZ_RESULT_ENUMERATOR) };
#undef TEZ_RESULT_ENUMERATOR

enum { TEZ_MAX_USER_TABLES = 64 };

// How a statement's file conversions write their output (_TezSetFileOutput).
enum { TEZ_OUTPUT_REPLACE = 0, TEZ_OUTPUT_NEW = 1 };

// How many of the characters a file conversion wrote as "?" are kept with their code point
// and line (_TezGetLostChar).
enum { TEZ_LOST_CHARS_KEPT = 5 };

// Options of a file conversion (_TezFileConversionEx, _TezFileConversionAt), or-ed.
enum {
    // An 8-bit input that is UTF-8 is written in the type's 8-bit target encoding (Big5 or
    // GB18030), not as UTF-8.
    TEZ_FILE_UTF8_TO_TARGET = 1
};
