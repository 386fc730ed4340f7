// The program's whole database run as one process, for the comparison with the databases' own
// tools (bench/db_speed): the program's start-up in the program folder TEZDESK_HOME names,
// the database window opened on a source as a user opens it, every listed table converted
// Simplified to Traditional with vocabulary, and the program ended. Exit code 0 when every
// listed table was converted. It writes to its standard error what the process spent on (the
// program's start-up, opening and listing the source, the run). With TEZDESK_DB_RUN_SHOTS
// naming a folder, it saves a picture of the screen there every half second while the run
// goes on (under a display server, e.g. xvfb-run): the window painted as a user sees it.
//   tezdesk_db_run access SOURCE.mdb OUTPUT.db
//   tezdesk_db_run postgresql SOCKET_FOLDER PORT DATABASE USER PASSWORD
#include "database_pg/PgTestSupport.h"

#include "app/Composition.h"
#include "batch/frmOutputSetting.h"
#include "core/EndProcess.h"
#include "core/frmMain.h"
#include "database/DBConvRun.h"
#include "database/frmDBConv.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/data/AccessReaderMode.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

bool EveryRowConverted(FlexGrid* grid)
{
    if (grid->Rows() < 2)
        return false;
    for (int r = 1; r < grid->Rows(); ++r)
        if (!(grid->RowData(r) & kRowConverted))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The program reads Access files in readers that are this program.
    if (data::IsAccessReaderCall(argc, argv))
        return data::RunAccessReader(argc, argv);
    const bool access = argc == 4 && qstrcmp(argv[1], "access") == 0;
    const bool server = argc == 7 && qstrcmp(argv[1], "postgresql") == 0;
    if (!access && !server) {
        std::fprintf(stderr, "usage: tezdesk_db_run access SOURCE.mdb OUTPUT.db\n"
                             "       tezdesk_db_run postgresql SOCKET_FOLDER PORT DATABASE USER PASSWORD\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    // Start-up makes the program folder the current folder.
    const QString source = access ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString();
    const QString output = access ? QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath() : QString();
    ComposeProgram();
    LoadForm<FrmMain>();
    if (ProcessEnded())
        return ProcessExitCode();
    const qint64 started = clock.elapsed();
    ModalScript script;
    gbOutputSettingOK = true;
    // The database window in front, as a user chooses it.
    frmMain().MenuProc(QStringLiteral("IDM_WINDOW_DBCONVERT"));
    FrmDBConv& db = frmDBConv();
    db.cbCodeConv->setCurrentIndex(0); // Simplified to Traditional
    db.cbPhraseConv->setCurrentIndex(0); // with vocabulary
    if (access) {
        db.cboDBType->setCurrentIndex(0);
        db.lstTables_OLEDragDrop({source});
        db.mvOutDB = output;
        db.ChangeOutDB(db.lstTables, db.mvOutDB);
    } else {
        // The connection dialog filled as a user fills it.
        PrepareServerSource(script, QString::fromLocal8Bit(argv[2]) + QLatin1Char(':') + QString::fromLocal8Bit(argv[3]),
                            QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]),
                            QString::fromLocal8Bit(argv[6]));
        db.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
    }
    const qint64 listed = clock.elapsed();
    QTimer shots;
    int shot = 0;
    const QString shotFolder = qEnvironmentVariable("TEZDESK_DB_RUN_SHOTS");
    if (!shotFolder.isEmpty()) {
        QObject::connect(&shots, &QTimer::timeout, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(shotFolder).filePath(QStringLiteral("run-%1.png").arg(++shot, 3, 10, QLatin1Char('0'))));
        });
        shots.start(500);
    }
    script.answer(vbOK); // the run's closing message
    db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
    shots.stop();
    const qint64 ran = clock.elapsed();
    // What the process spent on: the program's start-up, opening and listing the source, the run.
    std::fprintf(stderr, "tezdesk_db_run: start-up %.3f s, listing %.3f s, run %.3f s\n", started / 1000.0,
                 (listed - started) / 1000.0, (ran - listed) / 1000.0);
    const bool converted = EveryRowConverted(db.lstTables);
    if (!converted)
        std::fprintf(stderr, "tezdesk_db_run: not every table was converted\n");
    return converted ? 0 : 1;
}
