#include "app/Composition.h"
#include "core/EndProcess.h"
#include "core/frmMain.h"
#include "platform/QtTranslations.h"
#include "platform/data/AccessReaderMode.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Started to read an Access file for the program: no window, no start-up.
    if (data::IsAccessReaderCall(argc, argv))
        return data::RunAccessReader(argc, argv);
    QApplication app(argc, argv);
    InstallQtTranslations();
    // The program ends when its main window is unloaded, not when its last window hides.
    app.setQuitOnLastWindowClosed(false);
    ComposeProgram();
    LoadForm<FrmMain>(); // start-up runs in the main window's load handler
    if (ProcessEnded())
        return ProcessExitCode();
    return app.exec();
}
