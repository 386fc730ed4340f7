// The reader of one Access file, started by the program with the reader option and the
// file's path (see AccessReaderMode.h).
#include "platform/data/AccessReaderMode.h"

int main(int argc, char** argv)
{
    return data::RunAccessReader(argc, argv);
}
