#pragma once
// The conversion runs of the database window: every listed table that is not yet converted
// is copied into the output database under its output name, its text converted record by
// record. One transaction per table: a table is marked converted only when all its rows
// were written and committed; a failed table is rolled back and marked failed.
#include "core/ConvFlags.h"
#include "database/Connection.h"
#include "database/TableEntry.h"

#include <QString>
#include <QStringList>

class FlexGrid;

// The window's own default output file, which it puts in the program folder.
inline const QString kDefaultMDBOutput = QStringLiteral("DBOUT.MDB");

// Bit of a table row's word: the table was converted.
constexpr int32_t kRowConverted = static_cast<int32_t>(0x80000000u);

// SQL Server (and PostgreSQL) source: the output tables go into the database outDB of the
// source's server. An existing output table is replaced only when it carries the mark every
// output table of this program gets (a table comment or property); otherwise the row fails
// and the table is kept.
void ExecuteSQLConv(FlexGrid* lst, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl, ConvFlags flags,
                    AdoConnection& cnt, const QString& outDB);

// What an Access-type run does with an output file that exists.
enum class ExistingOutput {
    Refuse,  // the message "输出MDB档已存在", nothing written
    Replace, // the new output is written beside it and renamed over it once every table converted
};
// Access-type source: the output is a new database file outDB. The column names are
// converted too.
void ExecuteMDBConv(FlexGrid* lst, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl, ConvFlags flags,
                    AdoConnection& cnt, const QString& outDB,
                    ExistingOutput existing = ExistingOutput::Refuse);
// True when the file outDB is an earlier output of this list: a database file that carries
// the mark of this program's output files, and whose every table is the output of a listed
// table, with the columns the conversion gives that table.
bool IsEarlierMDBOutput(const QString& outDB, const TableEntries& mcollTbl, const TableEntries& mcollOutTbl,
                        ConvFlags flags, AdoConnection& cnt);

// Fails every row from row first on that is neither converted nor passed over (its output
// would be its input), each with its own error-log record and run-log line: "The table ...
// was not converted: " and why. Call it outside a catch block (the error-log writers would
// record the failure in flight instead).
void FailRowsLeft(FlexGrid* lst, int first, int number, const QString& why, const QString& procName);

// The text after the last "." of a qualified table name; "" when it holds no ".".
QString getTableName(const QString& qualifiedName);

// The conversion of a name the table list shows, or the name itself when the conversion gave
// nothing (a failure never blanks a name; the user sees the name and may change it).
QString ConvertedOrSame(const QString& text);

// Why the database file outDB may not be written ("" when it may): the program keeps its own
// files in the program folder, and of those only the window's default output may be a
// database. A link is followed, and where it leads is checked too.
QString ProgramFolderOutputRefusal(const QString& outDB);

// True when the two paths name one file (same device and inode), also through links.
bool SameFile(const QString& a, const QString& b);
