#pragma once
// The reader of one Access file, a process of its own (the small reader program installed
// beside the program's library, or the program itself started with the reader option): it
// opens the file through libmdb, answers the requests the program sends on its standard input
// and streams the rows of a table to its standard output. A library crash on a damaged file
// ends only this process.

namespace data {

// The option that starts the program as a reader; the file's path follows it.
inline constexpr char kAccessReaderOption[] = "--access-reader";

// True when the arguments start the program as a reader.
bool IsAccessReaderCall(int argc, char** argv);

// Serves the file until the program closes the reader's standard input; the exit code.
int RunAccessReader(int argc, char** argv);

} // namespace data
