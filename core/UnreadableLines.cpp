/*
 * Warns once per table file path per run: a static set keeps the paths already told, and a table
 * without unreadable lines is not recorded.
 */
#include "core/UnreadableLines.h"

#include "core/PhraseText.h"
#include "core/mTezC.h"
#include "platform/MsgBox.h"
#include "resources/StringTable.h"

#include <QSet>

void TellUnreadableLines(int32_t hPct, const QString& title)
{
    static QSet<QString> told;
    const int32_t lines = TezPCTBadLineCount(hPct);
    if (lines <= 0)
        return;
    const QString path = PCTGetPath(hPct);
    if (told.contains(path))
        return;
    told.insert(path);
    MsgBox(LoadResString(1103).arg(path).arg(lines), vbExclamation + vbOKOnly, title);
}
