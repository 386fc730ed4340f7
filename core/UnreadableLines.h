#pragma once
// Telling the user about the lines of a vocabulary table file that the library could not
// read: once for each table file while the program runs, however often it is loaded again.
#include <QString>

#include <cstdint>

// When the loaded table hPct has unreadable lines (as the library counts them) and its file
// was not reported yet, shows which table and how many lines (message 1103), titled title.
void TellUnreadableLines(int32_t hPct, const QString& title);
