/*
 * Reads and writes the project file through the registered project parts. PrjFileSave has each
 * part write into a ProjectWriter, converts the text to the system code page and replaces the file
 * whole. PrjFileShow splits the file into lines and walks them with a ProjectReader in a fixed
 * order of sections, with every part taking its share of each section. ProjectReader holds the
 * read position and counts the lines it passes over as bad. The list helpers save each file row
 * with its input's size, date and type mark. On loading, they use these to decide whether the
 * row's done bit still holds.
 */
#include "core/ProjectFile.h"

#include "core/Err.h"
#include "core/FileGrid.h"
#include "core/FileTypes.h"
#include "core/FileUtil.h"
#include "core/GridPictures.h"
#include "core/Log.h"
#include "core/SaveFailure.h"
#include "core/ProjectLine.h"
#include "core/ProjectPart.h"
#include "core/SchedulerTick.h"
#include "core/TextFile.h"
#include "platform/CodePage.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>

namespace {

// The top bit of a row's data marks the row as done. Loading sets it when the input is missing and
// clears it when the input has changed.
constexpr int32_t kDoneBit = static_cast<int32_t>(0x80000000u);
const QString kCrLf = QStringLiteral("\r\n");

int32_t ToInt32(const QString& text)
{
    // The value goes through uint32 so that a saved number above INT32_MAX wraps. For example,
    // "2147483648" becomes -2147483648, which is kDoneBit. Text that is not a number gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(text.trimmed().toLongLong()));
}

QString TypeMark(int32_t flags)
{
    // The first matching bit wins, checked in the order TXT, DOC, XLS, PPT. Flags 0x60 therefore
    // give "MASK_DOCTYPE_TXT".
    if (flags & 0x20) return QStringLiteral("MASK_DOCTYPE_TXT");
    if (flags & 0x40) return QStringLiteral("MASK_DOCTYPE_DOC");
    if (flags & 0x80) return QStringLiteral("MASK_DOCTYPE_XLS");
    if (flags & 0x100) return QStringLiteral("MASK_DOCTYPE_PPT");
    return QStringLiteral("MASK_DOCTYPE_OTHER");
}

// The picture of a saved type mark: that of a row word with the mark's type bit.
QPixmap TypePicture(const QString& mark)
{
    if (mark == QLatin1String("MASK_DOCTYPE_OTHER")) return RowTypePicture(0);
    if (mark == QLatin1String("MASK_DOCTYPE_TXT")) return RowTypePicture(0x20);
    if (mark == QLatin1String("MASK_DOCTYPE_DOC")) return RowTypePicture(0x40);
    if (mark == QLatin1String("MASK_DOCTYPE_XLS")) return RowTypePicture(0x80);
    if (mark == QLatin1String("MASK_DOCTYPE_PPT")) return RowTypePicture(0x100);
    // A mark the program does not know gives a null pixmap, which leaves the cell without a
    // picture.
    return QPixmap();
}

// The last data row's number, 0 when the grid holds only its header.
int LastRow(FlexGrid* grid) { return grid->Rows() - 1; }

// Appends a row with the input in column 2 and the output in column 3, taken as they are
// (a name may hold a tab); returns its number.
int AddPathRow(FlexGrid* grid, const QString& input, const QString& output)
{
    grid->AddItem(QString());
    const int row = LastRow(grid);
    grid->setTextMatrix(row, 2, input);
    grid->setTextMatrix(row, 3, output);
    return row;
}

// Refills a grid from up to count project row lines of fieldCount fields (one row each) with
// redrawing suspended; a failure goes to the error log under procName.
template <class AddRow>
void FillGrid(FlexGrid* grid, ProjectReader& file, int count, int fieldCount, const QString& procName, AddRow addRow)
{
    try {
        // The grid is emptied before any line is read. Rows stop at count, at the list's end line
        // (which NextRow leaves untaken) or at the end of the file, whichever comes first.
        ClearFG(grid);
        grid->setRedraw(false);
        QStringList fields;
        for (int i = 1; i <= count && file.NextRow(fieldCount, fields); ++i)
            addRow(fields);
        // The header is made fixed only when at least one data row was added.
        if (grid->Rows() > 1)
            grid->setFixedRows(1);
        grid->setRedraw(true);
    } catch (...) {
        ErrorLog(procName);
        // Redraw is turned back on after a failure too, so the grid is not left frozen.
        grid->setRedraw(true);
    }
}

} // namespace

void ClearFileLists()
{
    // Each registered part empties its own list.
    for (const auto& part : ProjectParts())
        part->ClearList();
}

QString ProjectDateText(const QDateTime& time)
{
    // The month, day and hour are written without leading zeros. ParseProjectDate's first format
    // reads this form back.
    return time.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

QDateTime ParseProjectDate(const QString& text)
{
    // The formats are tried in order and the first valid parse wins. A text that matches none
    // gives an invalid QDateTime, which PrjLstShow counts as a changed input.
    static const char* const formats[] = {"yyyy/M/d H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy/M/d", "yyyy-M-d",
                                          "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm:ss", "M/d/yyyy"};
    const QString trimmed = text.trimmed();
    for (const char* format : formats) {
        QDateTime parsed = QDateTime::fromString(trimmed, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime();
}

QString ProjectSideFilePath(const QString& projectPath)
{
    const QString name = QFileInfo(projectPath).fileName();
    // The folder part is kept by cutting the file name's length off the path's end, so the path's
    // separators stay as given.
    return projectPath.left(projectPath.size() - name.size()) + GetFileNameNoExt(name) + QStringLiteral(".DBL");
}

QStringList ProjectReader::Next()
{
    // Error 62 is raised through Err. m_next advances only when a line is actually taken.
    if (m_next >= m_lines.size())
        Err().Raise(62, QStringLiteral("Input past end of file"));
    m_current = ParseProjectLine(m_lines[m_next++]);
    return m_current;
}

QString ProjectReader::PeekKey() const
{
    if (m_next >= m_lines.size())
        return QString();
    // The line is parsed without advancing m_next; an empty line gives an empty key.
    return ParseProjectLine(m_lines[m_next]).value(0);
}

void ProjectReader::ReadHeader()
{
    m_header = Next();
    if (!m_header.value(0).startsWith(QLatin1String("Header")))
        throw ProjectFormatError{};
    // Field 0 is the key, so the header's count fields start at 1.
    m_folderLayout = m_header.value(0).endsWith(QLatin1String("WSP"));
    m_nextHeaderField = 1;
}

// Each call takes the next field; a missing or non-numeric field gives 0.
int ProjectReader::HeaderCount() { return m_header.value(m_nextHeaderField++).toInt(); }

QStringList ProjectReader::NextWithKey(const char* key)
{
    const QStringList fields = Next();
    if (fields.value(0) != QLatin1String(key))
        throw ProjectFormatError{};
    return fields;
}

void ProjectReader::ExpectEndLine()
{
    // Lines that are no row at all (the pieces of a broken line) are passed over; a row
    // beyond the count, or no end line, is a format error.
    while (m_next < m_lines.size()) {
        // The text is trimmed here, so " 0" ends the list. NextRow compares its first field
        // untrimmed.
        const QString first = Next().value(0).trimmed();
        if (first == QLatin1String("0"))
            return;
        bool numbered = false;
        first.toInt(&numbered);
        // A numbered line here means the list held more rows than its header count.
        if (numbered)
            throw ProjectFormatError{};
        ++m_badLines;
    }
    throw ProjectFormatError{};
}

bool ProjectReader::NextRow(int fieldCount, QStringList& fields)
{
    while (m_next < m_lines.size()) {
        // The line is only peeked at this point, so an end line stays for the caller to take.
        const QStringList next = ParseProjectLine(m_lines[m_next]);
        if (next.value(0) == QLatin1String("0"))
            return false;
        ++m_next;
        bool numbered = false;
        const int number = next.value(0).toInt(&numbered);
        // A row needs exactly fieldCount fields and a positive number. A 6-field line in a 7-field
        // list is counted bad and passed over. Row numbers are not checked for sequence.
        if (next.size() == fieldCount && numbered && number > 0) {
            m_current = fields = next;
            return true;
        }
        ++m_badLines;
    }
    return false;
}

void ProjectReader::SkipToKey(const char* key)
{
    while (m_next < m_lines.size()) {
        // The line carrying the key is taken as well.
        if (Next().value(0) == QLatin1String(key))
            return;
        ++m_badLines;
    }
    throw ProjectFormatError{};
}

void SetProjectComboIndex(QComboBox* combo, const QString& saved)
{
    bool ok = false;
    const int index = saved.trimmed().toInt(&ok);
    // -1 (no selection) is allowed, so a combo of 3 items accepts -1 through 2.
    if (!ok || index < -1 || index >= combo->count())
        throw ProjectFormatError{};
    combo->setCurrentIndex(index);
}

void PrjLstSave(FlexGrid* grid, QStringList& lines)
{
    try {
        for (int r = 1; r <= LastRow(grid); ++r) {
            const QString input = grid->TextMatrix(r, 2);
            const QFileInfo info(input);
            // Rows whose input is empty or no longer exists are left out of the file.
            if (!info.exists() || input.isEmpty())
                continue;
            const int32_t flags = grid->RowData(r);
            // The fields are: number, input, size, modification date, type mark, output and flags.
            // These are the seven fields that PrjLstShow reads back as indices 0 to 6.
            lines << ProjectLine({ProjectNumber(r), ProjectText(input), ProjectText(QString::number(info.size())),
                                  ProjectText(ProjectDateText(info.lastModified())), ProjectText(TypeMark(flags)),
                                  ProjectText(grid->TextMatrix(r, 3)), ProjectNumber(flags)});
        }
        // The end line has seven fields, so it has the row layout, with 0 as its number.
        lines << QStringLiteral("0,\"-\",\"-\",\"-\",\"-\",\"-\",999");
    } catch (...) {
        ErrorLog(QStringLiteral("PrjLstSave"));
    }
}

void PrjLstDirSave(FlexGrid* grid, QStringList& lines)
{
    try {
        for (int r = 1; r <= LastRow(grid); ++r)
            lines << ProjectLine({ProjectNumber(r), ProjectText(grid->TextMatrix(r, 2)), ProjectText(QStringLiteral("PATH")),
                                  ProjectText(grid->TextMatrix(r, 3)), ProjectNumber(grid->RowData(r))});
        // The folder list's end line has the five fields of its rows.
        lines << QStringLiteral("0,\"-\",\"-\",\"-\",999");
    } catch (...) {
        ErrorLog(QStringLiteral("PrjLstDirSave"));
    }
}

bool PrjFileSave(const QString& path)
{
    if (path.isEmpty())
        return false;
    QByteArray bytes;
    try {
        ProjectWriter file(path);
        for (const auto& part : ProjectParts())
            part->Save(file);
        // The conversion runs inside the try, so a failure is logged and nothing is written.
        bytes = ToSystemCodePage(file.Text());
    } catch (...) {
        ErrorLog(QStringLiteral("PrjFileSave"));
        return false;
    }
    // The file is touched only after every part has produced its text.
    return SaveWholeFile(path, bytes, QStringLiteral("PrjFileSave"), AppTitle());
}

void PrjLstShow(FlexGrid* grid, ProjectReader& file, int count)
{
    FillGrid(grid, file, count, 7, QStringLiteral("PrjLstShow"), [grid](const QStringList& f) {
        const QString input = f.value(1);
        const QString output = f.value(5);
        const QString mark = f.value(4);
        // The flags start as saved; the branches below only force or clear the done bit.
        int32_t flags = ToInt32(f.value(6));
        const int row = AddPathRow(grid, input, output);
        const QFileInfo in(input);
        // A missing input forces the done bit. The "." in column 0 selects the failed picture
        // further down.
        if (!in.exists()) {
            flags |= kDoneBit; // runs skip it
            grid->setTextMatrix(row, 0, QStringLiteral("."));
            grid->setRow(row);
            grid->setCol(0);
            grid->setCellAlignment(flexAlignCenterCenter);
        } else {
            const QFileInfo out(output);
            const QDateTime stored = ParseProjectDate(f.value(3));
            const QDateTime now = in.lastModified();
            // The input counts as changed when its size differs, the stored date is unreadable or
            // differs to the second, the output is missing, or the input is newer than the output.
            // This branch can only clear the done bit, never set it.
            const bool changed = f.value(2).trimmed().toLongLong() != in.size()
                || !stored.isValid() || stored.toSecsSinceEpoch() != now.toSecsSinceEpoch()
                || !out.exists() || now > out.lastModified();
            if (changed)
                flags &= ~kDoneBit;
        }
        grid->setRowData(row, flags);
        if (flags & kDoneBit)
            SetCellPicture(grid, row, 0, gPicDone);
        // Rows marked "." get the failed picture, drawn over the done picture set just before.
        if (grid->TextMatrix(row, 0) == QLatin1String("."))
            SetCellPicture(grid, row, 0, gPicFailed);
        SetCellPicture(grid, row, 1, TypePicture(mark));
    });
}

void PrjLstDirShow(FlexGrid* grid, ProjectReader& file, int count)
{
    FillGrid(grid, file, count, 5, QStringLiteral("PrjLstDirShow"), [grid](const QStringList& f) {
        const int row = AddPathRow(grid, f.value(1), f.value(3));
        grid->setRowData(row, ToInt32(f.value(4)));
        // Only the "PATH" kind gets a picture, and PrjLstDirSave always writes that kind.
        if (f.value(2) == QLatin1String("PATH"))
            SetCellPicture(grid, row, 1, gPicTypeTxt);
    });
}

bool PrjFileShow(const QString& path, bool* taken)
{
    if (taken)
        *taken = false;
    if (path.isEmpty())
        return false;
    // The guard lives until the function returns, so it covers the whole read and every return
    // path.
    const ProjectLoadInProgress loading; // the scheduler's tick waits for its end
    try {
        // The text is split on LF and a trailing CR is then cut, so files with CRLF and with LF
        // endings both read. The empty piece left after a final newline is dropped.
        QStringList lines = FromSystemCodePage(ReadWholeFile(path)).split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        ProjectReader file(lines);
        const auto& parts = ProjectParts();

        // The order of sections is fixed: the header, each part's options, a skip to the "-" line,
        // the tables, and the end line. The file lists are cleared only after that, so a format
        // error up to this point leaves the lists as they were.
        file.ReadHeader();
        for (const auto& part : parts)
            part->ShowHeader(file);
        for (const auto& part : parts)
            part->ShowOptions(file);
        file.SkipToKey("-");
        for (const auto& part : parts)
            part->ShowTables(file);
        file.ExpectEndLine();
        ClearFileLists();
        for (const auto& part : parts)
            part->ShowRows(file);
        // taken is set before the bad-line check, so a file read with lines passed over still
        // counts as taken while the function returns false.
        if (taken)
            *taken = true;
        if (file.BadLines() == 0)
            return true;
        // What could be read was taken; the user learns that some lines were not.
        MsgBox(LoadResString(1010) + path, vbCritical);
    } catch (const ProjectFormatError&) {
        // A format error shows the same message as bad lines did. taken stays false unless the
        // rows were already reached.
        MsgBox(LoadResString(1010) + path, vbCritical);
    } catch (...) {
        ErrorLog(QStringLiteral("PrjFileShow"));
    }
    return false;
}
