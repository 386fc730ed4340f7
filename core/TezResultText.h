#pragma once
// The conversion library's result codes in words, for records that say why a call failed.
#include <QString>

#include <cstdint>

// The code's name, value and meaning, as "TEZ_ERR_WRITE (-4): a file could not be written;
// nothing was replaced"; a code the library does not name as "Return : " and the code.
QString TezResultText(int32_t result);
