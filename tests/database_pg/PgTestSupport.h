#pragma once
// Helpers of the PostgreSQL tests: the database window opened on a database of the test's
// server through the connection dialog, as a user fills it, and the error log's records.
#include "common/PgServer.h"

#include "batch/frmOutputSetting.h"
#include "database/frmDBConv.h"
#include "database/frmSelectADODB.h"
#include "platform/CodePage.h"
#include "platform/ModalScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

// The number of records in the error log; text, when given, receives the log.
inline int Records(const QString& errFile, QString* text = nullptr)
{
    QFile f(errFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString s = FromSystemCodePage(f.readAll());
    if (text)
        *text = s;
    return s.count(QStringLiteral("处理程序: ("));
}

// The database window set for a server source; the connection dialog, when it comes, is
// filled as a user would (with "保存口令" ticked and saved when savePassword).
inline FrmDBConv& PrepareSource(ModalScript& script, const PgServer& pg, const QString& database,
                                const QString& password, bool savePassword = false,
                                const QString& user = PgServer::user())
{
    FrmDBConv& db = frmDBConv();
    gbOutputSettingOK = true;
    db.cboDBType->setCurrentIndex(1);
    const QString server = pg.server();
    script.answerDialog([=](QDialog& d) {
        auto& dlg = static_cast<FrmSelectADODB&>(d);
        dlg.cboServerType->setCurrentIndex(1);
        dlg.cboServer->setCurrentText(server);
        dlg.cboDB->setCurrentText(database);
        dlg.txtUserID->setText(user);
        dlg.txtPassword->setText(password);
        if (savePassword) {
            dlg.chkSavePassword->setChecked(true);
            dlg.cmdSave->click();
        }
        dlg.cmdOK->click();
    });
    return db;
}

// Opens the database through the connection dialog.
inline FrmDBConv& OpenSource(ModalScript& script, const PgServer& pg, const QString& database)
{
    FrmDBConv& db = PrepareSource(script, pg, database, PgServer::password());
    db.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
    return db;
}
